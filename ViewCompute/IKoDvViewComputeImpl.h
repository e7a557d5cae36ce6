#pragma once
// The operations of an in-process view computation that the request layer
// calls. Only those the built layers use are declared so far.

#include "kodb/KoDbObjectId.h"

class KoDbViewRepInfo;

class IKoDvViewComputeImpl {
public:
    virtual ~IKoDvViewComputeImpl() = default;

    // Fills the info from the view rep's own database objects, without a
    // server; true when it was filled.
    virtual bool initialViewRepInfo(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                                    const KoDbViewRepInfo* parentInfo) = 0;
};
