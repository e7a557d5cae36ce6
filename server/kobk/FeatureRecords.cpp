/*
 * Lays out edges, threads, and hole and thread feature data as byte records. Each record has one
 * field function, run with RecordWriter to write and RecordReader to read, so both directions
 * share one field order. The public functions pair that function with the object and hand back the
 * cursor, whose failed flag tells of trouble.
 */
#include "server/kobk/FeatureRecords.h"

#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ThreadInfo.h"
#include "server/kobk/RecordCodec.h"

#include <memory>

namespace kobk {

namespace {

// Edge is const when writing and mutable when reading. The thread info is not listed here;
// writeEdgeInfo and readEdgeInfo handle it after these fields.
template <class Io, class Edge>
void edgeFields(Io& io, Edge& e) {
    io.value(e.edgeId)
        .oneByte(e.edgeType)
        .reserved(e.reserved1)
        .reserved(e.reserved2)
        .curve(e.curve);
}

// The auto& in the lambda lets it take const pairs when writing and mutable ones when reading.
template <class Io, class Thread>
void threadInfoFields(Io& io, Thread& t) {
    io.value(t.value)
        .list(t.pairs, 8, [](Io& e, auto& pair) { e.value(pair.first).value(pair.second); })
        .point(t.point)
        .vector(t.vector);
}

// The call order is the wire order: moving, adding or dropping a line changes the image, and
// images written before would no longer read back correctly.
template <class Io, class Hole>
void holeFields(Io& io, Hole& h) {
    io.value(h.flags)
        .oneByte(h.holeType)
        .oneByte(h.termination)
        .oneByte(h.units)
        .text(h.name)
        .value(h.drillPointAngle)
        .value(h.diameter)
        .value(h.ctDiameter2)
        .value(h.ctDepth2)
        .value(h.ctDiameter3)
        .value(h.ctAngle3)
        .value(h.ctDiameter7)
        .value(h.ctDepth7)
        .value(h.reserved)
        .text(h.threadType)
        .text(h.nominalSize)
        .text(h.pitchDescriptionB)
        .text(h.fitClass)
        .value(h.majorDiameterMax)
        .value(h.majorDiameterMin)
        .value(h.minorDiameterMax)
        .value(h.minorDiameterMin)
        .value(h.pitchDiameterMax)
        .value(h.pitchDiameterMin)
        .value(h.tapDrillDiameter)
        .value(h.threadDepth)
        .oneByte(h.diameterInModel)
        .text(h.nominalSizeB)
        .text(h.pitchDescription)
        .value(h.depth);
}

// Several neighbours use the same call, so a reader with two of them swapped could still succeed
// but put values in the wrong members.
template <class Io, class Thread>
void threadFeatureFields(Io& io, Thread& t) {
    io.value(t.flags)
        .value(t.depth)
        .value(t.reserved)
        .oneByte(t.kind)
        .oneByte(t.mode)
        .value(t.majorDiameterMax)
        .value(t.majorDiameterMin)
        .value(t.minorDiameterMax)
        .value(t.minorDiameterMin)
        .text(t.threadType)
        .text(t.nominalSize)
        .text(t.pitchDescription)
        .text(t.fitClass);
}

} // namespace

ByteCursor& writeEdgeInfo(ByteCursor& cursor, const DVO::EdgeInfo& edge) {
    writeRecord(cursor, edge, edgeFields<RecordWriter, const DVO::EdgeInfo>);
    // A null threadInfo adds no bytes and no marker, so the image just ends after the curve.
    return writeThreadInfo(cursor, edge.threadInfo);
}

ByteCursor& readEdgeInfo(ByteCursor& cursor, DVO::EdgeInfo& edge) {
    readRecord(cursor, edge, edgeFields<RecordReader, DVO::EdgeInfo>);
    // Leftover bytes are the only sign of a thread info, so the edge must be the last thing in the
    // image: anything after it would be read as a thread.
    if (cursor.failed() || cursor.remaining() == 0)
        return cursor;
    // Owned here until the whole thread has been read, so a cut-off image frees it and leaves
    // edge.threadInfo as it was.
    auto thread = std::make_unique<DVO::ThreadInfo>();
    readThreadInfo(cursor, *thread);
    if (!cursor.failed())
        edge.threadInfo = thread.release();
    return cursor;
}

ByteCursor& writeThreadInfo(ByteCursor& cursor, const DVO::ThreadInfo* thread) {
    if (thread)
        writeRecord(cursor, *thread, threadInfoFields<RecordWriter, const DVO::ThreadInfo>);
    return cursor;
}

ByteCursor& readThreadInfo(ByteCursor& cursor, DVO::ThreadInfo& thread) {
    return readRecord(cursor, thread, threadInfoFields<RecordReader, DVO::ThreadInfo>);
}

ByteCursor& writeHoleFeatureData(ByteCursor& cursor, const HoleFeatureData& hole) {
    return writeRecord(cursor, hole, holeFields<RecordWriter, const HoleFeatureData>);
}

ByteCursor& readHoleFeatureData(ByteCursor& cursor, HoleFeatureData& hole) {
    return readRecord(cursor, hole, holeFields<RecordReader, HoleFeatureData>);
}

ByteCursor& writeThreadFeatureData(ByteCursor& cursor, const ThreadFeatureData& thread) {
    return writeRecord(cursor, thread, threadFeatureFields<RecordWriter, const ThreadFeatureData>);
}

ByteCursor& readThreadFeatureData(ByteCursor& cursor, ThreadFeatureData& thread) {
    return readRecord(cursor, thread, threadFeatureFields<RecordReader, ThreadFeatureData>);
}

} // namespace kobk
