// The view space of a view rep's camera.

#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbImpViewRep.h"

KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return KoGeMatrix3d::kIdentity;
    // The camera goes in as stored, without the unit factor that viewModelSpaceToPaperSpaceXform
    // applies, so this transform expects model points in server units.
    const KoDbViewRepCamera camera = viewRep->impViewRep()->camera();
    return viewModelSpaceToViewSpaceXform(camera.eye(), camera.target(), camera.upVector());
}
