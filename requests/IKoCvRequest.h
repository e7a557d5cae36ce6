#pragma once
// The reference-counted interface every request shares. Its ten virtual
// operations keep this order, the destructor ninth: the request registry and
// the queued requests of a command are driven through them alone.

#include <cstdint>

#include "win/WinTypes.h"

class KoCvRequestContext;

class IKoCvRequest {
public:
    // The request's type number.
    virtual int requestType() = 0;
    // The new count.
    virtual std::uint32_t addRef() = 0;
    // Below 2: finalRelease, then the request is deleted and 0 answered; else
    // the decremented count.
    virtual std::uint32_t release() = 0;
    virtual HRESULT begin() = 0;
    virtual HRESULT execute(std::uint32_t documentId, std::int64_t& outValue) = 0;
    virtual HRESULT end() = 0;
    // Takes the context's database; the requests that need their context keep it.
    virtual bool setContext(KoCvRequestContext* context) = 0;
    // Called just before the request is deleted.
    virtual void finalRelease() = 0;
    virtual ~IKoCvRequest() = default;
    // Whether a failed phase aborts the transactions the request runs in.
    virtual bool rollbackOnFailure() = 0;
};
