#include "ViewCompute/KoDvViewComputeMgr.h"

#include "ViewCompute/KoDvFakeViewComputeImpl.h"

KoDvViewComputeMgr& KoDvViewComputeMgr::get() {
    static KoDvViewComputeMgr manager;
    return manager;
}

// The computation over the view library comes with the in-process back end;
// until then cloud-model documents get the do-nothing implementation too.
KoDvViewComputeMgr::KoDvViewComputeMgr() : mImpl(std::make_shared<KoDvFakeViewComputeImpl>()) {}
