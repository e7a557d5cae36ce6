#pragma once
// The process's view-computation manager: made at its first use and kept to
// the end of the process, with the implementation chosen once then.

#include "requests/IKoDvViewComputeImpl.h"

#include <memory>

class KoDvViewComputeMgr {
public:
    // Never fails; safe to call from any thread.
    static KoDvViewComputeMgr& get();

    IKoDvViewComputeImpl& impl() const { return *mImpl; }

private:
    KoDvViewComputeMgr();

    std::shared_ptr<IKoDvViewComputeImpl> mImpl;
};
