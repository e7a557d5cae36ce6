#include "ViewCompute/KoDvFakeViewComputeImpl.h"

// Each operation answers its result type's value: bool() is false, void()
// is nothing. The arguments are named in the one list, and none is read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define KODV_DO_NOTHING(result, name, params)                                                      \
    result KoDvFakeViewComputeImpl::name params {                                                  \
        return result();                                                                           \
    }
KODV_VIEW_COMPUTE_OPERATIONS(KODV_DO_NOTHING)
#undef KODV_DO_NOTHING
#pragma GCC diagnostic pop
