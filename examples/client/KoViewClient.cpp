// A module of another team that places drawing views: a base view of a model
// file on the current layout and projected views around it, made through the
// module's exported view holder and run by its request manager.

#include "koge/KoGePoint3d.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvRequestMgr.h"
#include "requests/KoCvRequestType.h"
#include "requests/KoCvViewRep.h"
#include "shell/IKoCvBdrWrapper.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "win/WinTypes.h"

#include <type_traits>

namespace {

using Context = KoCvBaseProjectedViewRequestContext;
using Placements = std::remove_cvref_t<decltype(std::declval<Context>().projectedViewPlacements())>;

} // namespace

// The model seen from the front (its -Y side, Z up) at the scale, centred on
// the point of the current layout; one projected view per zone and point.
extern "C" __attribute__((visibility("default"))) HRESULT
koViewClientBaseView(const wchar_t* model, double x, double y, double scale, int count,
                     const int* zones, const double* xs, const double* ys) {
    if (!model || count < 0 || (count > 0 && (!zones || !xs || !ys)) || !(scale > 0.0))
        return E_INVALIDARG;
    KoCvViewRep holder(KoCvViewRep::kBase);
    if (holder.initialize() != Vorn::eOk)
        return E_FAIL;
    auto* context = dynamic_cast<Context*>(holder.viewRequestContext());
    if (!context || !context->viewRepInfo())
        return E_FAIL;
    KoDbViewRepInfo& info = *context->viewRepInfo();
    info.setSourceType(KoDbViewRep::kFile);
    info.setFullFileName(KoString(model));
    info.setEye({0, -100, 0});
    info.setTarget({0, 0, 0});
    info.setUpVector({0, 0, 1});
    info.setScale(scale);
    info.setCenter({x, y, 0});
    Placements placements;
    for (int i = 0; i < count; ++i)
        placements.append(
            {static_cast<KoCorvaneObj::ViewRepZoneType>(zones[i]), {xs[i], ys[i], 0}});
    context->setProjectedViewPlacements(placements);
    if (holder.prepareRequest() != 0 || !context->bdrWrapper())
        return E_FAIL;
    return IKoCvRequestBackEnd::get().requestMgr().executeRequest(
        context->bdrWrapper()->drawingDocumentId(), kCreateBaseViewRequest, context);
}
