#pragma once
// The view computation of a process that computes no view in process: every
// operation that answers a bool answers false, and none changes anything.

#include "requests/IKoDvViewComputeImpl.h"

class KoDvFakeViewComputeImpl final : public IKoDvViewComputeImpl {
public:
#define KODV_DO_NOTHING(result, name, params) result name params override;
    KODV_VIEW_COMPUTE_OPERATIONS(KODV_DO_NOTHING)
#undef KODV_DO_NOTHING
};
