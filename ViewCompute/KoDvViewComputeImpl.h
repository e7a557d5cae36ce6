#pragma once
// The view computation of cloud-model mode, over the in-process
// view-computation library: one library object and one context, made with
// the implementation and reused by every operation.
//
// The cloud-model service host is asked of the object library at each use,
// never kept: the host module may replace or remove it at any time.

#include "requests/IKoDvViewComputeImpl.h"
#include "vizorra/Vizorra.h"
#include "vizorra/VizorraContext.h"

#include <memory>

class KoDvViewComputeImpl : public IKoDvViewComputeImpl {
public:
    KoDvViewComputeImpl();
    KoDvViewComputeImpl(const KoDvViewComputeImpl&) = delete;
    KoDvViewComputeImpl& operator=(const KoDvViewComputeImpl&) = delete;

#define KODV_COMPUTE(result, name, params) result name params override;
    KODV_VIEW_COMPUTE_OPERATIONS(KODV_COMPUTE)
#undef KODV_COMPUTE

    // The context goes first, then the library object.
    virtual ~KoDvViewComputeImpl();

private:
    std::shared_ptr<VZR::Vizorra> mLibrary;
    VZR::VizorraContext mContext;
    // The drawing's unit conversion factor, set before curve constraints
    // are built; -1 until then.
    [[maybe_unused]] double mUnitFactor = -1.0;
};
