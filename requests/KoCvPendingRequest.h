#pragma once
// The request of a type whose own request class is still to be built: it
// takes its context as that class will (the types that work on one refuse
// none) and fails its first phase with E_NOTIMPL, so that a caller sees the
// failure and its records and nothing changes.

#include "requests/KoCvRequest.h"

#include <new>

class KoCvPendingRequest final : public KoCvRequest {
public:
    explicit KoCvPendingRequest(int requestType) : mType(requestType) {}

    template <int Type>
    static KoCvRequest* create() {
        return new (std::nothrow) KoCvPendingRequest(Type);
    }

    int requestType() override { return mType; }
    bool setContext(KoCvRequestContext* context) override;
    HRESULT begin() override { return E_NOTIMPL; }
    bool rollbackOnFailure() override;

private:
    int mType;
};
