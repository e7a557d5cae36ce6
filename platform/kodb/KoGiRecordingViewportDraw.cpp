/*
 * Turns the calls of a draw into records appended to one shared list. A trait setter here also
 * stores the value, so drawing code can read back what it set, while a geometry call only records
 * and answers true. Each record fills the fields of its kind and leaves the others at their
 * defaults.
 */
#include "kodb/KoGiRecordingViewportDraw.h"

namespace kotest {

RecordingViewportDraw::RecordingViewportDraw() : mTraits(mRecords), mGeometry(mRecords) {}

// Returns copies, which stay valid after clear() or further drawing; an image's pixel pointer is
// copied as a pointer.
std::vector<ViewportDrawRecord>
RecordingViewportDraw::recordsOf(ViewportDrawRecord::Kind kind) const {
    std::vector<ViewportDrawRecord> found;
    for (const ViewportDrawRecord& record : mRecords)
        if (record.kind == kind)
            found.push_back(record);
    return found;
}

void RecordingViewportDraw::Traits::setColor(std::uint16_t colorIndex) {
    // Index and true colour share this one member, so the later of the two setters decides what
    // both getters answer.
    entityColor = KoCmEntityColor::byIndex(colorIndex);
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::color;
    record.colorIndex = colorIndex;
    mRecords.push_back(record);
}

void RecordingViewportDraw::Traits::setLineType(const KoDbObjectId& id) {
    linetypeId = id;
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::lineType;
    record.linetype = id;
    mRecords.push_back(record);
}

void RecordingViewportDraw::Traits::setTrueColor(const KoCmEntityColor& color) {
    entityColor = color;
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::trueColor;
    record.entityColor = color;
    mRecords.push_back(record);
}

void RecordingViewportDraw::Traits::setFillType(int type) {
    fill = type;
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::fillType;
    record.fill = type;
    mRecords.push_back(record);
}

bool RecordingViewportDraw::Geometry::polyline(std::uint32_t count, const KoGePoint3d* points,
                                               const KoGeVector3d* normal,
                                               std::intptr_t subEntityMarker) const {
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::polyline;
    // The points are copied, so the caller's array need not outlive the call; a count of 0 gives a
    // record without points.
    record.points.assign(points, points + count);
    // Only the presence of a normal is kept, not its direction.
    record.hasNormal = normal != nullptr;
    record.marker = subEntityMarker;
    mRecords.push_back(std::move(record));
    return true;
}

bool RecordingViewportDraw::Geometry::polygon(std::uint32_t count,
                                              const KoGePoint3d* points) const {
    // With no normal or marker to pass on, the record keeps hasNormal false and marker -1.
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::polygon;
    record.points.assign(points, points + count);
    mRecords.push_back(std::move(record));
    return true;
}

bool RecordingViewportDraw::Geometry::image(const KoGiImageBGRA32& image, const KoGePoint3d& origin,
                                            const KoGeVector3d& u, const KoGeVector3d& v,
                                            int transparencyMode) const {
    ViewportDrawRecord record;
    record.kind = ViewportDrawRecord::image;
    record.points = {origin};
    record.u = u;
    record.v = v;
    record.imageWidth = image.width();
    record.imageHeight = image.height();
    // The pixels are not copied: a test may read them only while the image's holder keeps them
    // allocated.
    record.pixels = image.image();
    record.transparency = transparencyMode;
    mRecords.push_back(std::move(record));
    return true;
}

} // namespace kotest
