/*
 * Builds the sample records the codec tests share and wraps each in a case: a name, a function
 * that writes the sample, a function that reads an image and compares the result, and a flag
 * telling whether every cut image must fail. The list of cases is built once, on first use, and
 * then handed out by reference. Curve samples stay owned by the cases, while curves made by a
 * reader belong to the comparing function, which frees them after the comparison. Sample values
 * are tied to the hand-written images of the fixture test, so a change here needs the same change
 * there.
 */
#include "RecordSamples.h"

#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePolyline3d.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/StringRecords.h"
#include "server/kobk/ViewRecords.h"

namespace kobktest {

namespace {

// Compares two curves as the concrete class Curve. The cast is unchecked, so both arguments must
// really be of that class; sameCurve compares type() before it comes here.
template <class Curve>
bool sameAs(const KoGeCurve3d& a, const KoGeCurve3d& b) {
    return static_cast<const Curve&>(a) == static_cast<const Curve&>(b);
}

// Compares position by position, null entries included. The size check comes first because the
// loop indexes both lists by the length of the first.
bool sameCurves(const kobk::CurveList& read, const std::vector<const KoGeCurve3d*>& expected) {
    if (read.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!sameCurve(read[i], expected[i]))
            return false;
    }
    return true;
}

// Frees curves that a reader allocated. Do not pass it the result of CurveListSample::list(),
// whose pointers belong to the sample. Null entries are harmless to delete, and clearing the list
// leaves no dangling pointers behind.
void deleteAll(kobk::CurveList& curves) {
    for (KoGeCurve3d* curve : curves)
        delete curve;
    curves.clear();
}

// Every kind that travels, then a null and an unsupported curve.
struct CurveListSample {
    OwnedCurves owned = everyCurveKind();
    UnsupportedCurve unsupported;
    // Returns borrowed pointers that are valid only while this sample lives: six curves, then
    // null, then the member of an unsupported kind, eight entries in all.
    kobk::CurveList list() {
        kobk::CurveList curves;
        for (const auto& curve : owned)
            curves.push_back(curve.get());
        curves.push_back(nullptr);
        curves.push_back(&unsupported);
        return curves;
    }
    // What a reader gives back: the unsupported curve arrives as none.
    std::vector<const KoGeCurve3d*> expectedAfterRead() {
        // Keeps eight entries like list(), so a reader that dropped the unsupported curve instead
        // of leaving a null in its place would fail on the size.
        std::vector<const KoGeCurve3d*> curves;
        for (const auto& curve : owned)
            curves.push_back(curve.get());
        curves.push_back(nullptr);
        curves.push_back(nullptr);
        return curves;
    }
};

// Makes a case for a record that can be copied and compared with ==. Record is deduced from the
// sample and from both function pointers, so all three must agree on exactly the same type. Both
// functions hold the sample by value and do not depend on the caller's copy. Pass false for
// everyPrefixFails when a cut image can still be a complete, shorter record.
template <class Record>
RecordCase valueCase(std::string name, Record sample,
                     kobk::ByteCursor& (*write)(kobk::ByteCursor&, const Record&),
                     kobk::ByteCursor& (*read)(kobk::ByteCursor&, Record&),
                     bool everyPrefixFails = true) {
    return {std::move(name), [=](kobk::ByteCursor& c) { write(c, sample); },
            [=](kobk::ByteCursor& c) {
                // Value-initialised, so plain integers start at 0 and a read that stores nothing
                // compares unequal to the sample instead of comparing garbage.
                Record back{};
                read(c, back);
                return back == sample;
            },
            everyPrefixFails};
}

// An edge of one of the sample curves, with or without thread info. Its
// reserved words are set and must still travel as 0. With thread info, an
// image cut right after the curve is a shorter valid edge.
RecordCase edgeCase(std::string name, std::int32_t id, std::uint32_t type,
                    std::shared_ptr<CurveListSample> curves, std::size_t curve,
                    std::shared_ptr<kobk::DVO::ThreadInfo> thread) {
    // Also decides the prefix flag below. In the "EdgeInfo" case the id, type and reserved words
    // take 13 bytes and the line segment 52, so a cut at byte 65 leaves a valid edge without
    // thread info. Without a thread the curve is the last field and every cut must fail.
    const bool withThread = thread != nullptr;
    return {std::move(name),
            [=](kobk::ByteCursor& c) {
                // The edge borrows its curve and thread info from the shared samples, which the
                // captured pointers keep alive for as long as the case exists.
                const kobk::DVO::EdgeInfo edge{.edgeId = id,
                                               .edgeType = kobk::DVO::EdgeInfo::EdgeType{type},
                                               .reserved1 = 0x5555,
                                               .reserved2 = 0x6666,
                                               .curve = curves->owned[curve].get(),
                                               .threadInfo = thread.get()};
                kobk::writeEdgeInfo(c, edge);
            },
            [=](kobk::ByteCursor& c) {
                kobk::DVO::EdgeInfo back;
                kobk::readEdgeInfo(c, back);
                // The reader hands over ownership of both objects. Taking them before the
                // comparison frees them on every path, including reads of cut images.
                const std::unique_ptr<KoGeCurve3d> backCurve(back.curve);
                const std::unique_ptr<kobk::DVO::ThreadInfo> backThread(back.threadInfo);
                // When no thread was written, the reader must leave the pointer null; an empty
                // thread object would count as a difference.
                const bool sameThread =
                    withThread ? backThread && *backThread == *thread : !backThread;
                return back.edgeId == id && back.edgeType == type &&
                       sameCurve(backCurve.get(), curves->owned[curve].get()) && sameThread;
            },
            !withThread};
}

// Case names become test names and the keys of the hand-written images, so they must be unique,
// made of letters and digits, and present in the fixture test. A case without an image there
// fails.
std::vector<RecordCase> buildCases() {
    std::vector<RecordCase> cases;
    cases.push_back(valueCase("ViewData", fullViewData(), kobk::writeViewData, kobk::readViewData));
    cases.push_back(valueCase("ModelRepInfos", fullModelRepInfos(), kobk::writeModelRepInfos,
                              kobk::readModelRepInfos));
    cases.push_back(valueCase("ViewSourceDocInfo", fullSourceDocInfo(),
                              kobk::writeViewSourceDocInfo, kobk::readViewSourceDocInfo));
    cases.push_back(valueCase("DrawingReferences", fullReferences(), kobk::writeDrawingReferences,
                              kobk::readDrawingReferences));
    cases.push_back(valueCase("HoleFeatureData", fullHole(), kobk::writeHoleFeatureData,
                              kobk::readHoleFeatureData));
    cases.push_back(valueCase("ThreadFeatureData", fullThread(), kobk::writeThreadFeatureData,
                              kobk::readThreadFeatureData));
    cases.push_back(valueCase("QSKVersion", kobk::QSKVersion{218, 7}, kobk::writeQSKVersion,
                              kobk::readQSKVersion));
    cases.push_back(
        valueCase("Point", KoGePoint3d(1.5, -2.25, 1e300), kobk::writePoint, kobk::readPoint));
    cases.push_back(
        valueCase("Point2d", KoGePoint2d(-0.5, 7.0), kobk::writePoint2d, kobk::readPoint2d));
    cases.push_back(
        valueCase("Vector", KoGeVector3d(0.0, -1.0, 0.25), kobk::writeVector, kobk::readVector));
    // The sample is built as a std::wstring so that Record is not deduced as a character pointer.
    // The unary plus turns the lambda into a plain function pointer; template deduction does not
    // make that conversion by itself.
    cases.push_back(valueCase(
        "String", std::wstring(L"Gr\u00fc\u00dfe \U0001F600"),
        +[](kobk::ByteCursor& c, const std::wstring& s) -> kobk::ByteCursor& {
            return kobk::writeString(c, s);
        },
        kobk::readString));
    // The writer takes a pointer, since an edge may have no thread info, so the lambda adapts it
    // to the reference that valueCase expects.
    cases.push_back(valueCase(
        "ThreadInfo", fullThreadInfo(),
        +[](kobk::ByteCursor& c, const kobk::DVO::ThreadInfo& t) -> kobk::ByteCursor& {
            return kobk::writeThreadInfo(c, &t);
        },
        kobk::readThreadInfo));
    // This list and the next two have no count and end where the image ends. Cuts at byte 8 for
    // the ids, 4 for the document ids and 24 for the points each give a valid list of one element,
    // hence the false.
    cases.push_back(valueCase("IdList", kobk::IdList{1, 0xFFFFFFFFFFFFFFFFull, 42},
                              kobk::writeIdList, kobk::readIdList, false));
    cases.push_back(valueCase("DocumentIdList", kobk::DocumentIdList{7, 0xFFFFFFFFu},
                              kobk::writeDocumentIdList, kobk::readDocumentIdList, false));
    cases.push_back(valueCase("PointList", kobk::PointList{{1.0, 2.0, 3.0}, {-4.0, 5.0, -6.0}},
                              kobk::writePointList, kobk::readPointList, false));
    // The braces fix the width of the sample at 64 bits. Its eight bytes all differ, so a wrong
    // byte order or a dropped half shows.
    cases.push_back(valueCase(
        "SingleId", std::uint64_t{0x0102030405060708ull},
        +[](kobk::ByteCursor& c, const std::uint64_t& id) -> kobk::ByteCursor& {
            return kobk::writeSingleId(c, id);
        },
        kobk::readSingleId));
    cases.push_back(valueCase(
        "Single32", std::uint32_t{0x0A0B0C0Du},
        +[](kobk::ByteCursor& c, const std::uint32_t& value) -> kobk::ByteCursor& {
            return kobk::writeSingle32(c, value);
        },
        kobk::readSingle32));
    // The empty text in the middle must keep its place, and the last text has a character that
    // needs two UTF-16 units.
    cases.push_back(valueCase("StringList",
                              std::vector<std::wstring>{L"one", L"", L"th\u00e9 \U0001F600"},
                              kobk::writeStringList, kobk::readStringList));

    for (const auto& curve : everyCurveKind()) {
        // The case needs its own copy because the curves of everyCurveKind() go away when this
        // loop ends. The name comes from the type number, such as "Curve11", and stays unique
        // because the list holds one curve of each kind.
        std::shared_ptr<KoGeCurve3d> sample(curve->copy());
        cases.push_back({"Curve" + std::to_string(sample->type()),
                         [=](kobk::ByteCursor& c) { kobk::writeCurve(c, sample.get()); },
                         [=](kobk::ByteCursor& c) {
                             // Starts as null, so a cut image that yields no curve compares
                             // unequal to the sample and there is nothing to free.
                             KoGeCurve3d* back = nullptr;
                             kobk::readCurve(c, back);
                             std::unique_ptr<KoGeCurve3d> owned(back);
                             return sameCurve(back, sample.get());
                         }});
    }

    // Shared by the list, sketch and edge cases below. std::function copies what it holds, and
    // with a shared pointer all copies refer to the same curves.
    auto curves = std::make_shared<CurveListSample>();
    cases.push_back({"CurveList",
                     [=](kobk::ByteCursor& c) { kobk::writeCurveList(c, curves->list()); },
                     [=](kobk::ByteCursor& c) {
                         kobk::CurveList back;
                         kobk::readCurveList(c, back);
                         // The result is kept in a variable because the comparison has to finish
                         // before the curves are freed. The false at the end of this case allows
                         // cuts between curves: the first arc takes 4 + 12 * 8 = 100 bytes, and an
                         // image cut there is a valid list of one curve.
                         const bool same = sameCurves(back, curves->expectedAfterRead());
                         deleteAll(back);
                         return same;
                     },
                     false});
    cases.push_back({"ViewSketchGeometries",
                     [=](kobk::ByteCursor& c) {
                         // The tag lists differ in length and content, so swapping them would
                         // show. Unlike the bare curve list, this record carries its counts, which
                         // lets a reader notice a cut at any byte.
                         kobk::ViewSketchGeometries sketch{curves->list(), {5, -6, 7}, {-1, 2}};
                         kobk::writeViewSketchGeometries(c, sketch);
                     },
                     [=](kobk::ByteCursor& c) {
                         kobk::ViewSketchGeometries back;
                         kobk::readViewSketchGeometries(c, back);
                         const bool same = sameCurves(back.curves, curves->expectedAfterRead()) &&
                                           back.edgeTags == std::vector<std::int32_t>{5, -6, 7} &&
                                           back.vertexTags == std::vector<std::int32_t>{-1, 2};
                         deleteAll(back.curves);
                         return same;
                     }});
    auto thread = std::make_shared<kobk::DVO::ThreadInfo>(fullThreadInfo());
    // The indexes 3 and 0 pick the line segment and the circular arc by their position in
    // everyCurveKind(), and the hand-written edge images hold those same curves.
    cases.push_back(edgeCase("EdgeInfo", -12, 200, curves, 3, thread));
    cases.push_back(edgeCase("EdgeInfoWithoutThread", 77, 9, curves, 0, nullptr));
    return cases;
}

} // namespace

// The order is part of the contract: edge cases pick curves by index, and the hand-written curve
// list follows the same sequence. Add a new kind at the end and extend the images with it.
OwnedCurves everyCurveKind() {
    OwnedCurves curves;
    curves.push_back(std::make_unique<KoGeCircArc3d>(KoGePoint3d(1, 2, 3), KoGeVector3d(0, 0, 1),
                                                     KoGeVector3d(1, 0, 0), 2.5, 0.25, 3.0));
    curves.push_back(std::make_unique<KoGeEllipArc3d>(KoGePoint3d(-1, 0, 4), KoGeVector3d(1, 0, 0),
                                                      KoGeVector3d(0, 1, 0), 5.0, 2.0, 0.5, 2.5));
    curves.push_back(std::make_unique<KoGeLine3d>(KoGePoint3d(0, 1, 0), KoGeVector3d(1, 1, 0)));
    curves.push_back(std::make_unique<KoGeLineSeg3d>(KoGePoint3d(1, 1, 1), KoGePoint3d(9, 8, 7)));
    curves.push_back(std::make_unique<KoGePolyline3d>(
        std::vector<KoGePoint3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}}));
    // The counts have to agree for the curve to be valid: four control points of degree 2 need 4 +
    // 2 + 1 = 7 knots, and there is one weight for each control point.
    curves.push_back(std::make_unique<KoGeNurbCurve3d>(
        2, std::vector<double>{0, 0, 0, 0.5, 1, 1, 1},
        std::vector<KoGePoint3d>{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 1}},
        std::vector<double>{1.0, 0.5, 0.75, 1.0}, true));
    return curves;
}

// Two null pointers are equal, and a null differs from any curve. Types are compared before the
// switch because the casts in sameAs rely on it. For a kind that the switch does not list, equal
// types alone count as equal, so a new kind needs its own case to have its fields compared.
bool sameCurve(const KoGeCurve3d* a, const KoGeCurve3d* b) {
    if (!a || !b)
        return a == b;
    if (a->type() != b->type())
        return false;
    switch (a->type()) {
    case KoGe::kCircArc3d:
        return sameAs<KoGeCircArc3d>(*a, *b);
    case KoGe::kEllipArc3d:
        return sameAs<KoGeEllipArc3d>(*a, *b);
    case KoGe::kLine3d:
        return sameAs<KoGeLine3d>(*a, *b);
    case KoGe::kLineSeg3d:
        return sameAs<KoGeLineSeg3d>(*a, *b);
    case KoGe::kPolyline3d:
        return sameAs<KoGePolyline3d>(*a, *b);
    case KoGe::kNurbCurve3d:
        return sameAs<KoGeNurbCurve3d>(*a, *b);
    }
    return true;
}

// Gives neighbouring fields of the same width different values, so two swapped fields cannot
// cancel out. Several enum fields take raw numbers such as 0x11 that serve only to be told apart.
kobk::ViewData fullViewData() {
    kobk::ViewData d;
    // Sets bits 63, 36 and 0, giving 0x8000001000000001, so losing either 32-bit half would show.
    d.flags = 0x8000000000000001ull | (1ull << 36);
    d.viewStyle = kobk::ViewEnums::EViewStyle{0x11};
    d.referenceTreatment = kobk::ViewEnums::ERefAndNonRefTreatment{0x12};
    d.carriedValue1 = 0xAB;
    d.sectionStandardParts = kobk::ViewEnums::ESectionStandardPartsSetting{0x13};
    d.viewJustification = kobk::ViewEnums::EViewJustification{0x14};
    d.viewType = kobk::ViewEnums::kProjectedView;
    d.viewOrientation = kobk::ViewEnums::EViewOrientType{0x15};
    // This value is 0x2000000 in the image, too large for the single byte that the enum fields
    // around it use.
    d.weldmentGroup = kobk::ViewEnums::kWeldmentGroupType1;
    d.referenceDataState = kobk::ViewEnums::EViewReferenceDataState{0x16};
    d.scale = 0.125;
    d.referenceMargin = 3.5;
    d.weldmentInstanceId = 0xDEADBEEF;
    d.eye = {1, 2, 3};
    d.target = {-1, -2, -3};
    d.upDirection = {0.25, 0.5, 0.75};
    d.center = {100.5, 200.25, -7.5};
    // The last character lies outside the 16-bit range and travels as two units, so the count
    // written for this text is 10: eight for "carried " and two for the character.
    d.carriedText = L"carried \U0001F600";
    d.fullFileName = L"C:\\Models\\Gear\u00e9.ipt";
    d.designView = L"Design A";
    d.levelOfDetail = L"LOD 2";
    d.member = L"Member-1";
    d.positionalRepresentation = L"Open";
    d.presentationView = L"Explode";
    d.weldInstance = L"Weld 3";
    d.sectionDepth = 12.75;
    d.sectionParticipation = kobk::ViewEnums::ESectionParticipation{0x17};
    d.sectionConstraint = kobk::ViewEnums::ESectionConstrainTo{0x18};
    d.detailFenceType = kobk::ViewEnums::kFenceRectangular;
    d.carriedValue2 = 0x7F;
    return d;
}

// Each list is followed by one of its own entries. The lists have two, three and one entries, so
// exchanging any two of them changes the image.
kobk::KoDbModelRepInfos fullModelRepInfos() {
    return {{L"Master", L"View 1"},
            L"View 1",
            {L"Master", L"Open", L"Closed"},
            L"Closed",
            {L"All"},
            L"All"};
}

kobk::ViewSourceDocInfo fullSourceDocInfo() {
    kobk::ViewSourceDocInfo info;
    // The two named flags together with bit 31 give 0x80000044. The top bit must come through
    // unchanged, although no named flag is used for it here.
    info.sourceFlags =
        kobk::ViewSourceDocInfo::kAssembly | kobk::ViewSourceDocInfo::kWeldment | 0x80000000u;
    info.presentationViews = {L"Explode 1", L""};
    info.activePresentationView = L"Explode 1";
    info.members = {L"M1", L"M2", L"M3"};
    info.defaultMember = L"M2";
    info.weldInstances = {L"Welds"};
    info.representations = fullModelRepInfos();
    return info;
}

// The second reference has the largest 32-bit id and an empty first text, so both limits are
// covered within a list of more than one element.
std::vector<kobk::DrawingReference> fullReferences() {
    return {{7, L"C:\\a.ipt", L"D:\\old\\a.ipt", L"Library"}, {0xFFFFFFFF, L"", L"b", L"Lib2"}};
}

// All the reals differ from one another. Where a field name ends in 2, 3 or 7, its value starts
// with that digit, as in 2.1 and 2.2, which makes a misplaced field easy to recognise in a failed
// comparison.
kobk::HoleFeatureData fullHole() {
    kobk::HoleFeatureData h;
    h.flags = 0x7FF;
    h.holeType = 3;
    h.termination = 4;
    h.units = 255;
    h.name = L"Hole1";
    h.drillPointAngle = 2.0;
    h.diameter = 1.27;
    h.ctDiameter2 = 2.1;
    h.ctDepth2 = 2.2;
    h.ctDiameter3 = 3.1;
    h.ctAngle3 = 3.2;
    h.ctDiameter7 = 7.1;
    h.ctDepth7 = 7.2;
    h.reserved = 0x12345678;
    h.threadType = L"ANSI Metric M Profile";
    h.nominalSize = L"M10";
    h.pitchDescriptionB = L"1.25";
    h.fitClass = L"6H";
    h.majorDiameterMax = 10.0;
    h.majorDiameterMin = 9.8;
    h.minorDiameterMax = 8.6;
    h.minorDiameterMin = 8.4;
    h.pitchDiameterMax = 9.2;
    h.pitchDiameterMin = 9.0;
    h.tapDrillDiameter = 8.5;
    h.threadDepth = 1.5;
    h.diameterInModel = 2;
    h.nominalSizeB = L"M12";
    h.pitchDescription = L"M10x1.5";
    // Assigned last because it also travels last, after the texts and far from the other reals.
    h.depth = 3.0;
    return h;
}

// Fields are set here in a different order from the image, where the depth comes first and each
// maximum precedes its minimum: 5, then 2, 1, 4, 3.
kobk::ThreadFeatureData fullThread() {
    kobk::ThreadFeatureData t;
    t.flags = 0xF;
    t.reserved = 99;
    t.kind = 1;
    t.mode = 2;
    t.majorDiameterMin = 1.0;
    t.majorDiameterMax = 2.0;
    t.minorDiameterMin = 3.0;
    t.minorDiameterMax = 4.0;
    t.depth = 5.0;
    t.threadType = L"UNC";
    t.nominalSize = L"1/4";
    t.pitchDescription = L"20";
    t.fitClass = L"2B";
    return t;
}

// The last number of the second pair has all 32 bits set, so a reader that narrows it would be
// noticed.
kobk::DVO::ThreadInfo fullThreadInfo() {
    return {0xCAFE, {{1, 2}, {3, 0xFFFFFFFFu}}, {4.0, 5.0, 6.0}, {0.0, 0.0, -1.0}};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A case added in buildCases() reaches every suite that takes its parameters from here.
const std::vector<RecordCase>& recordCases() {
    static const std::vector<RecordCase> cases = buildCases();
    return cases;
}

// Runs the case's writer on a fresh cursor and copies the bytes out before the cursor is
// destroyed. The braces hold two pointers, which select the vector's range constructor.
std::vector<std::uint8_t> imageOf(const RecordCase& recordCase) {
    kobk::ByteCursor cursor;
    recordCase.write(cursor);
    return {cursor.data(), cursor.data() + cursor.size()};
}

} // namespace kobktest
