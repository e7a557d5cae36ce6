/*
 * Lays out the view-related records on the wire, one field list per record, used for both
 * directions. Each public function passes its record and the matching field list to writeRecord()
 * or readRecord(), which runs the list over a RecordWriter or a RecordReader on the caller's
 * cursor. The order of calls in a list is the byte order, with no tags or padding between fields.
 * Failures are not returned from here: they stay in the cursor, which the caller has to check.
 */
#include "server/kobk/ViewRecords.h"

#include "requests/kobk/DrawingReference.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/kobk/RecordCodec.h"

namespace kobk {

namespace {

// Wire order of a view record: the order of its members, with the enumerations
// and the two carried values in one byte each, the weldment group in four.
template <class Io, class Data>
void viewDataFields(Io& io, Data& d) {
    // Moving a line here changes writer and reader together, so a round trip through both still
    // succeeds while images from a peer with the old order no longer match. A oneByte() member
    // above 255 or below 0 fails the write: 255 goes out as FF, 256 is refused. The texts vary in
    // length, so the fields after them have no fixed offset.
    io.value(d.flags)
        .oneByte(d.viewStyle)
        .oneByte(d.referenceTreatment)
        .oneByte(d.carriedValue1)
        .oneByte(d.sectionStandardParts)
        .oneByte(d.viewJustification)
        .oneByte(d.viewType)
        .oneByte(d.viewOrientation)
        .value(d.weldmentGroup)
        .oneByte(d.referenceDataState)
        .value(d.scale)
        .value(d.referenceMargin)
        .value(d.weldmentInstanceId)
        .point(d.eye)
        .point(d.target)
        .vector(d.upDirection)
        .point(d.center)
        .text(d.carriedText)
        .text(d.fullFileName)
        .text(d.designView)
        .text(d.levelOfDetail)
        .text(d.member)
        .text(d.positionalRepresentation)
        .text(d.presentationView)
        .text(d.weldInstance)
        .value(d.sectionDepth)
        .oneByte(d.sectionParticipation)
        .oneByte(d.sectionConstraint)
        .oneByte(d.detailFenceType)
        .oneByte(d.carriedValue2);
}

// Each list of names is followed by the active name of its kind. With everything empty the record
// is six 32-bit counts, 24 bytes.
template <class Io, class Infos>
void modelRepFields(Io& io, Infos& r) {
    io.texts(r.designViews)
        .text(r.activeDesignView)
        .texts(r.positionalRepresentations)
        .text(r.activePositionalRepresentation)
        .texts(r.levelsOfDetail)
        .text(r.activeLevelOfDetail);
}

template <class Io, class Info>
void sourceDocFields(Io& io, Info& s) {
    io.value(s.sourceFlags)
        .texts(s.presentationViews)
        .text(s.activePresentationView)
        .texts(s.members)
        .text(s.defaultMember)
        .texts(s.weldInstances);
    // Written in place with no length or marker ahead of it, so a field added to modelRepFields()
    // changes this record as well.
    modelRepFields(io, s.representations);
}

// An id and three counts: the least a reference can take.
constexpr std::uint64_t kMinReferenceBytes = 16;

// The minimum lets the reader refuse a false count before it resizes the list: 3 references need
// at least 48 bytes, so with 40 left the image is marked cut off. It must not exceed the shortest
// real reference, or valid images would be refused; the writer ignores it.
template <class Io, class References>
void referenceFields(Io& io, References& refs) {
    io.list(refs, kMinReferenceBytes, [](Io& e, auto& r) {
        e.value(r.id).text(r.resolvedPath).text(r.lastSavedPath).text(r.libraryName);
    });
}

template <class Io, class Version>
void versionFields(Io& io, Version& v) {
    io.value(v.majorVersion).value(v.minorVersion);
}

// These curves carry a count, unlike those of writeCurveList(), which run to the end of the image:
// here two more lists follow. The 4 is a lower bound per element, so a count of 10 with 36 bytes
// left is refused.
template <class Io, class Sketch>
void sketchFields(Io& io, Sketch& s) {
    io.list(s.curves, 4, [](Io& e, auto& curve) { e.curve(curve); })
        .list(s.edgeTags, 4, [](Io& e, auto& tag) { e.value(tag); })
        .list(s.vertexTags, 4, [](Io& e, auto& tag) { e.value(tag); });
}

} // namespace

// The const in the template argument makes the field list take the record by const reference, as
// writeRecord() passes it.
ByteCursor& writeViewData(ByteCursor& cursor, const ViewData& data) {
    return writeRecord(cursor, data, viewDataFields<RecordWriter, const ViewData>);
}

ByteCursor& readViewData(ByteCursor& cursor, ViewData& data) {
    return readRecord(cursor, data, viewDataFields<RecordReader, ViewData>);
}

ByteCursor& writeModelRepInfos(ByteCursor& cursor, const KoDbModelRepInfos& infos) {
    return writeRecord(cursor, infos, modelRepFields<RecordWriter, const KoDbModelRepInfos>);
}

ByteCursor& readModelRepInfos(ByteCursor& cursor, KoDbModelRepInfos& infos) {
    return readRecord(cursor, infos, modelRepFields<RecordReader, KoDbModelRepInfos>);
}

ByteCursor& writeViewSourceDocInfo(ByteCursor& cursor, const ViewSourceDocInfo& info) {
    return writeRecord(cursor, info, sourceDocFields<RecordWriter, const ViewSourceDocInfo>);
}

ByteCursor& readViewSourceDocInfo(ByteCursor& cursor, ViewSourceDocInfo& info) {
    return readRecord(cursor, info, sourceDocFields<RecordReader, ViewSourceDocInfo>);
}

// The record is the vector itself, so an empty one still writes its count of 0.
ByteCursor& writeDrawingReferences(ByteCursor& cursor,
                                   const std::vector<DrawingReference>& references) {
    return writeRecord(cursor, references,
                       referenceFields<RecordWriter, const std::vector<DrawingReference>>);
}

// Elements already in the vector are reused by the resize, and a field whose read fails keeps what
// its element held.
ByteCursor& readDrawingReferences(ByteCursor& cursor, std::vector<DrawingReference>& references) {
    return readRecord(cursor, references,
                      referenceFields<RecordReader, std::vector<DrawingReference>>);
}

ByteCursor& writeQSKVersion(ByteCursor& cursor, const QSKVersion& version) {
    return writeRecord(cursor, version, versionFields<RecordWriter, const QSKVersion>);
}

ByteCursor& readQSKVersion(ByteCursor& cursor, QSKVersion& version) {
    return readRecord(cursor, version, versionFields<RecordReader, QSKVersion>);
}

ByteCursor& writeViewSketchGeometries(ByteCursor& cursor, const ViewSketchGeometries& sketch) {
    return writeRecord(cursor, sketch, sketchFields<RecordWriter, const ViewSketchGeometries>);
}

// The curves read are new objects, and the caller owns them.
ByteCursor& readViewSketchGeometries(ByteCursor& cursor, ViewSketchGeometries& sketch) {
    return readRecord(cursor, sketch, sketchFields<RecordReader, ViewSketchGeometries>);
}

} // namespace kobk
