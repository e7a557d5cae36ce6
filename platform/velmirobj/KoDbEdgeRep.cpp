/*
 * Holds one edge's data, lending its thread as a pointer into the object and giving out its curve
 * as a copy.
 */
#include "velmirobj/KoDbEdgeRep.h"

#include "koge/KoGeCurve3d.h"

KoDbEdgeRep::KoDbEdgeRep(KoDbDatabase* database, std::int32_t id, EdgeType type, KoGeCurve3d* curve,
                         std::optional<kobk::DVO::ThreadInfo> thread)
    : mDatabase(database), mId(id), mType(type), mCurve(curve), mThread(std::move(thread)) {}

// Defined here because deleting the curve needs its full class, which the header only declares.
KoDbEdgeRep::~KoDbEdgeRep() = default;

const kobk::DVO::ThreadInfo* KoDbEdgeRep::getThreadInfo() const {
    return mThread ? &*mThread : nullptr;
}

KoGeCurve3d* KoDbEdgeRep::fullEdgeCurve() const {
    return mCurve ? mCurve->copy() : nullptr;
}
