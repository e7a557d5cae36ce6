#include "velmirobj/KoDbImpViewRep.h"

namespace {
Vorn::ErrorStatus noViewRep(const KoDbObjectId& viewRepId) {
    return viewRepId.isNull() ? Vorn::eNullObject : Vorn::eInvalidId;
}
} // namespace

Vorn::ErrorStatus KoDbImpViewRep::viewType(const KoDbObjectId& viewRepId, KoDbViewRep::ViewType&) {
    return noViewRep(viewRepId);
}

Vorn::ErrorStatus KoDbImpViewRep::inheritScale(const KoDbObjectId& viewRepId, bool&) {
    return noViewRep(viewRepId);
}

Vorn::ErrorStatus KoDbImpViewRep::setInheritScale(const KoDbObjectId& viewRepId, bool) {
    return noViewRep(viewRepId);
}

Vorn::ErrorStatus KoDbImpViewRep::isDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool&) {
    return noViewRep(viewRepId);
}

Vorn::ErrorStatus KoDbImpViewRep::setDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool) {
    return noViewRep(viewRepId);
}
