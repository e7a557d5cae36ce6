#pragma once
// Byte images of a projected edge with its thread, and of the hole and thread
// feature data that the model server answers for an edge.

#include "server/kobk/ByteCursor.h"

namespace kobk {

struct HoleFeatureData;
struct ThreadFeatureData;

namespace DVO {
struct EdgeInfo;
struct ThreadInfo;
} // namespace DVO

// The reserved words go out as 0; a missing curve as kind 15; the thread info
// only when the edge has one.
ByteCursor& writeEdgeInfo(ByteCursor& cursor, const DVO::EdgeInfo& edge);
// The curve and the thread info read are new and owned by the caller; the
// thread info is read when bytes follow the curve.
ByteCursor& readEdgeInfo(ByteCursor& cursor, DVO::EdgeInfo& edge);

// Writes nothing for a null thread info.
ByteCursor& writeThreadInfo(ByteCursor& cursor, const DVO::ThreadInfo* thread);
ByteCursor& readThreadInfo(ByteCursor& cursor, DVO::ThreadInfo& thread);

ByteCursor& writeHoleFeatureData(ByteCursor& cursor, const HoleFeatureData& hole);
ByteCursor& readHoleFeatureData(ByteCursor& cursor, HoleFeatureData& hole);

// The wire order differs from the member order: depth first, and each pair of
// diameters maximum first.
ByteCursor& writeThreadFeatureData(ByteCursor& cursor, const ThreadFeatureData& thread);
ByteCursor& readThreadFeatureData(ByteCursor& cursor, ThreadFeatureData& thread);

} // namespace kobk
