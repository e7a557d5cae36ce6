/*
 * Finds, by name, a function that reads one record from a cursor and, unless that cursor has
 * failed, writes the record to a second one. Records that clean up after themselves share a
 * template that takes their reader and writer as compile-time arguments. Those that hand over raw
 * pointers, or whose calls have another shape, get a function of their own, which also frees what
 * was read. A constant table ties the names to these functions, and nothing is kept between calls,
 * so an output can be fed straight back through the same function.
 */
#include "RecordCodecs.h"

#include "koge/KoGeCurve3d.h"
#include "koge/KoGePoint2d.h"
#include "requests/kobk/DrawingReference.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ThreadInfo.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/StringRecords.h"
#include "server/kobk/ViewRecords.h"

#include <memory>

namespace korvfuzz {

namespace {

// With the reader and writer as template arguments, each instantiation is a plain function that
// fits Recode and can sit in the table. Use it just for records whose destructor frees what they
// hold; raw pointers inside would leak.
template <class Record, kobk::ByteCursor& (*Read)(kobk::ByteCursor&, Record&),
          kobk::ByteCursor& (*Write)(kobk::ByteCursor&, const Record&)>
void recodeValue(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    Record record{};
    Read(in, record);
    if (!in.failed())
        Write(out, record);
}

// Leaves the deleted pointers in the list, so it has to be the last use of the curves.
void freeCurves(kobk::CurveList& curves) {
    for (KoGeCurve3d* curve : curves)
        delete curve;
}

void recodeString(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    std::wstring text;
    kobk::readString(in, text);
    if (!in.failed())
        kobk::writeString(out, text);
}

void recodeCurve(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    // Null at first, so the owner below has nothing to delete if the reader sets no curve.
    KoGeCurve3d* read = nullptr;
    kobk::readCurve(in, read);
    // Ownership is taken before the failure test, so a curve left by a failed read is freed as
    // well.
    const std::unique_ptr<KoGeCurve3d> curve(read);
    if (!in.failed())
        kobk::writeCurve(out, curve.get());
}

void recodeThreadInfo(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    kobk::DVO::ThreadInfo thread;
    kobk::readThreadInfo(in, thread);
    // The writer takes a pointer, which does not fit the template's Write parameter.
    if (!in.failed())
        kobk::writeThreadInfo(out, &thread);
}

void recodeEdgeInfo(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    kobk::DVO::EdgeInfo edge;
    kobk::readEdgeInfo(in, edge);
    // The edge keeps its raw pointers for the writer; these owners free them on both paths when
    // the function ends.
    const std::unique_ptr<KoGeCurve3d> curve(edge.curve);
    const std::unique_ptr<kobk::DVO::ThreadInfo> thread(edge.threadInfo);
    if (!in.failed())
        kobk::writeEdgeInfo(out, edge);
}

void recodeSketch(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    kobk::ViewSketchGeometries sketch;
    kobk::readViewSketchGeometries(in, sketch);
    if (!in.failed())
        kobk::writeViewSketchGeometries(out, sketch);
    // Outside the condition, because a failed read may already have added curves.
    freeCurves(sketch.curves);
}

void recodeCurveList(kobk::ByteCursor& in, kobk::ByteCursor& out) {
    kobk::CurveList curves;
    kobk::readCurveList(in, curves);
    if (!in.failed())
        kobk::writeCurveList(out, curves);
    freeCurves(curves);
}

struct Entry {
    std::string_view name;
    Recode recode;
};

constexpr Entry kEntries[] = {
    {"ViewData", recodeValue<kobk::ViewData, kobk::readViewData, kobk::writeViewData>},
    {"ModelRepInfos",
     recodeValue<kobk::KoDbModelRepInfos, kobk::readModelRepInfos, kobk::writeModelRepInfos>},
    {"ViewSourceDocInfo", recodeValue<kobk::ViewSourceDocInfo, kobk::readViewSourceDocInfo,
                                      kobk::writeViewSourceDocInfo>},
    {"DrawingReferences", recodeValue<std::vector<kobk::DrawingReference>,
                                      kobk::readDrawingReferences, kobk::writeDrawingReferences>},
    {"HoleFeatureData",
     recodeValue<kobk::HoleFeatureData, kobk::readHoleFeatureData, kobk::writeHoleFeatureData>},
    {"ThreadFeatureData", recodeValue<kobk::ThreadFeatureData, kobk::readThreadFeatureData,
                                      kobk::writeThreadFeatureData>},
    {"QSKVersion", recodeValue<kobk::QSKVersion, kobk::readQSKVersion, kobk::writeQSKVersion>},
    {"String", recodeString},
    {"Point", recodeValue<KoGePoint3d, kobk::readPoint, kobk::writePoint>},
    {"Point2d", recodeValue<KoGePoint2d, kobk::readPoint2d, kobk::writePoint2d>},
    {"Vector", recodeValue<KoGeVector3d, kobk::readVector, kobk::writeVector>},
    {"Curve", recodeCurve},
    {"ThreadInfo", recodeThreadInfo},
    {"EdgeInfo", recodeEdgeInfo},
    {"ViewSketchGeometries", recodeSketch},
    {"IdList", recodeValue<kobk::IdList, kobk::readIdList, kobk::writeIdList>},
    {"DocumentIdList",
     recodeValue<kobk::DocumentIdList, kobk::readDocumentIdList, kobk::writeDocumentIdList>},
    {"PointList", recodeValue<kobk::PointList, kobk::readPointList, kobk::writePointList>},
    {"CurveList", recodeCurveList},
};

} // namespace

// Names match exactly, case included. A null result makes the record fuzzer trap at its first
// input, so a misspelt build setting shows at once.
Recode recodeFor(std::string_view reader) {
    for (const Entry& entry : kEntries) {
        if (entry.name == reader)
            return entry.recode;
    }
    return nullptr;
}

} // namespace korvfuzz
