#pragma once
// The view computation of a process that computes no view in process: every
// operation answers false and changes nothing.

#include "ViewCompute/IKoDvViewComputeImpl.h"

class KoDvFakeViewComputeImpl : public IKoDvViewComputeImpl {
public:
    bool initialViewRepInfo(const KoDbObjectId&, KoDbViewRepInfo*,
                            const KoDbViewRepInfo*) override {
        return false;
    }
};
