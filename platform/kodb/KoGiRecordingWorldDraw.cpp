/*
 * Turns draw calls into DrawRecord entries. Each trait setter and each geometry call builds one
 * record, fills only the fields that belong to its kind and appends it to the vector the draw
 * shares with its traits and geometry. The order of the vector is therefore the order of the
 * calls, and the traits of a polyline are those last set before its record.
 */
#include "kodb/KoGiRecordingWorldDraw.h"

namespace kotest {

RecordingWorldDraw::RecordingWorldDraw() : mTraits(mRecords), mGeometry(mRecords) {}

void RecordingWorldDraw::setContext(bool present, bool plotGeneration) {
    mHasContext = present;
    mContext.plotGeneration = plotGeneration;
}

KoGiSubEntityTraits& RecordingWorldDraw::subEntityTraits() const {
    return mTraits;
}

void RecordingWorldDraw::Traits::setColor(std::uint16_t colorIndex) {
    // Kept apart from the record, so color() still answers it after clear() has emptied the list.
    mColor = colorIndex;
    DrawRecord record;
    record.kind = DrawRecord::color;
    record.colorIndex = colorIndex;
    mRecords.push_back(std::move(record));
}

void RecordingWorldDraw::Traits::setLineWeight(KoDbLineWeight weight) {
    mWeight = weight;
    DrawRecord record;
    record.kind = DrawRecord::lineWeight;
    record.weight = weight;
    mRecords.push_back(std::move(record));
}

void RecordingWorldDraw::Traits::setLineType(const KoDbObjectId& linetypeId) {
    mLinetype = linetypeId;
    DrawRecord record;
    record.kind = DrawRecord::lineType;
    record.linetype = linetypeId;
    mRecords.push_back(std::move(record));
}

bool RecordingWorldDraw::Geometry::polyline(std::uint32_t count, const KoGePoint3d* points,
                                            const KoGeVector3d* normal,
                                            std::intptr_t subEntityMarker) const {
    DrawRecord record;
    record.kind = DrawRecord::polyline;
    // Copies the points, so the record does not depend on the caller's array after the call.
    record.points.assign(points, points + count);
    // Only the presence of a normal is kept, not its direction.
    record.hasNormal = normal != nullptr;
    record.marker = subEntityMarker;
    mRecords.push_back(std::move(record));
    return true;
}

bool RecordingWorldDraw::Geometry::polygon(std::uint32_t count, const KoGePoint3d* points) const {
    DrawRecord record;
    record.kind = DrawRecord::polygon;
    record.points.assign(points, points + count);
    mRecords.push_back(std::move(record));
    return true;
}

} // namespace kotest
