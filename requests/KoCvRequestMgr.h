#pragma once
// The request manager of an application manager: the factory of every
// request type, and the one synchronous road by which a request changes a
// server drawing document (executeRequest). Main thread only.

#include <cstdint>
#include <map>

#include "requests/KoCvRequestContext.h"
#include "win/WinTypes.h"

class IKoCvBrkAppMgr;
class KoCvRequest;

class KoCvRequestMgr {
public:
    // A new request with a reference count of 1; null when no memory is left.
    using Factory = KoCvRequest* (*)();

    // A manager of no application manager: its requests find no change
    // definitions, so they cannot run.
    KoCvRequestMgr() = default;
    explicit KoCvRequestMgr(IKoCvBrkAppMgr* owner) : mOwner(owner) {}
    KoCvRequestMgr(const KoCvRequestMgr&) = delete;
    KoCvRequestMgr& operator=(const KoCvRequestMgr&) = delete;

    // Registers the factory of every request type once; 0.
    HRESULT registerRequests();
    // The first registration of a type wins; a null factory is ignored.
    void registerRequest(int requestType, Factory factory);

    // Makes the request of the type, gives it the context (the caller's, kept
    // by the request for this call only) and runs it on the server drawing
    // document inside a server transaction and a host transaction, both
    // taken back when the request fails. The request's HRESULT; a failure
    // leaves its records in the error list.
    HRESULT executeRequest(std::uint32_t documentId, int requestType, KoCvRequestContext* context);

    IKoCvBrkAppMgr* owner() const { return mOwner; }

private:
    IKoCvBrkAppMgr* mOwner = nullptr;
    std::map<int, Factory> mFactories;
    bool mRegistered = false;
};
