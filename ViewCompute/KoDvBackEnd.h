#pragma once
// The module's back end: the model-server client's, completed with the
// in-process view computation, which this layer holds.

#include "server/KoCvBackEnd.h"

class KoDvBackEnd final : public KoCvBackEnd {
public:
    IKoDvViewComputeImpl& viewCompute() override;
};
