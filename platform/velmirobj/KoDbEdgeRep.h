#pragma once
// One projected edge of a drawing view: its id in the view, its kind, the
// full model edge it was projected from and, for thread edges, the thread.
// Lengths are in the host units of the edge's drawing.

#include "requests/kobk/ThreadInfo.h"

#include <cstdint>
#include <memory>
#include <optional>

class KoDbDatabase;
class KoGeCurve3d;

class KoDbEdgeRep {
public:
    // The host's numbering of edge kinds.
    enum EdgeType : std::uint32_t { kVisible = 0, kHidden = 1, kTangent = 2, kThread = 3 };

    // Takes the curve (may be null).
    KoDbEdgeRep(KoDbDatabase* database, std::int32_t id, EdgeType type, KoGeCurve3d* curve,
                std::optional<kobk::DVO::ThreadInfo> thread = std::nullopt);
    ~KoDbEdgeRep();
    KoDbEdgeRep(const KoDbEdgeRep&) = delete;
    KoDbEdgeRep& operator=(const KoDbEdgeRep&) = delete;

    // The drawing of the view the edge belongs to.
    KoDbDatabase* database() const { return mDatabase; }
    std::int32_t id() const { return mId; }
    EdgeType edgeType() const { return mType; }
    // Null for an edge without a thread.
    const kobk::DVO::ThreadInfo* getThreadInfo() const;
    // A new copy of the model edge, owned by the caller; null without one.
    KoGeCurve3d* fullEdgeCurve() const;

private:
    KoDbDatabase* mDatabase;
    std::int32_t mId;
    EdgeType mType;
    std::unique_ptr<KoGeCurve3d> mCurve;
    std::optional<kobk::DVO::ThreadInfo> mThread;
};
