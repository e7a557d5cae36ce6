#pragma once
// The base of every request: its reference count, the request manager that
// runs it and the host database it works on, and the run of its three phases
// inside the server and host transactions. The phases do nothing and
// succeed unless a request says otherwise.

#include <cstdint>

#include "requests/IKoCvRequest.h"
#include "requests/KoCvRequestContext.h"

class KoCvRequestMgr;
class KoDbDatabase;

class KoCvRequest : public IKoCvRequest {
public:
    std::uint32_t addRef() override;
    std::uint32_t release() override;
    HRESULT begin() override { return S_OK; }
    HRESULT execute(std::uint32_t, std::int64_t&) override { return S_OK; }
    HRESULT end() override { return S_OK; }
    // Takes the context's database (none for a null context) and keeps
    // nothing else; true.
    bool setContext(KoCvRequestContext* context) override;
    void finalRelease() override {}
    ~KoCvRequest() override = default;
    bool rollbackOnFailure() override { return true; }

    // The phases on the server drawing document, inside a server
    // transaction and a host transaction named by the type's change
    // definition. A failed phase, or an exception leaving one, takes back
    // both (a thrown phase whatever rollbackOnFailure says).
    HRESULT run(std::uint32_t documentId, KoCvRequestMgr* manager);

    KoCvRequestMgr* manager() const { return mManager; }
    KoDbDatabase* database() const { return mDatabase; }
    void setDatabase(KoDbDatabase* database) { mDatabase = database; }

    // True while some request runs; host events arriving meanwhile start no
    // request of their own.
    static bool isRequestRunning() { return msRequestRunning; }

protected:
    KoCvRequest() = default;
    KoCvRequest(const KoCvRequest&) = delete;
    KoCvRequest& operator=(const KoCvRequest&) = delete;

    // The form of setContext of the requests that need their context:
    // false for none; else the database, as setContext takes it, and the
    // context kept for the call.
    bool keepContext(KoCvRequestContext* context);
    KoCvRequestContext* context() const { return mContext; }

private:
    friend class KoCvRequestRunningScope;

    // A context without a database leaves the one the request has.
    void takeDatabase(const KoCvRequestContext& context);

    KoCvRequestMgr* mManager = nullptr;
    std::uint32_t mReferences = 1;
    KoDbDatabase* mDatabase = nullptr;
    KoCvRequestContext* mContext = nullptr;

    static bool msRequestRunning;
};
