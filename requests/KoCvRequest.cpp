#include "requests/KoCvRequest.h"

#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvChangeDefinitions.h"
#include "requests/KoCvRequestMgr.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "velmirobj/KoCvMerrowTransaction.h"

#include <exception>
#include <new>

bool KoCvRequest::msRequestRunning = false;

namespace {

// The phases in order, each only after the one before succeeded. An
// exception leaving a phase is a failure that must take everything back.
struct PhaseResult {
    HRESULT hr = S_OK;
    bool threw = false;
};

PhaseResult runPhases(IKoCvRequest& request, std::uint32_t documentId) {
    PhaseResult result;
    try {
        result.hr = request.begin();
        if (SUCCEEDED(result.hr)) {
            std::int64_t unused = 0;
            result.hr = request.execute(documentId, unused);
        }
        if (SUCCEEDED(result.hr))
            result.hr = request.end();
    } catch (const std::bad_alloc&) {
        result = {E_OUTOFMEMORY, true};
    } catch (...) {
        result = {E_FAIL, true};
    }
    return result;
}

bool rollsBack(IKoCvRequest& request, const PhaseResult& result) {
    if (result.threw)
        return true;
    if (SUCCEEDED(result.hr))
        return false;
    try {
        return request.rollbackOnFailure();
    } catch (...) {
        return true;
    }
}

} // namespace

// The request-running flag for the length of a run, also when an exception
// leaves it; a run inside another gives the flag back as it found it.
class KoCvRequestRunningScope {
public:
    KoCvRequestRunningScope() : mWasRunning(KoCvRequest::msRequestRunning) {
        KoCvRequest::msRequestRunning = true;
    }
    ~KoCvRequestRunningScope() { KoCvRequest::msRequestRunning = mWasRunning; }
    KoCvRequestRunningScope(const KoCvRequestRunningScope&) = delete;
    KoCvRequestRunningScope& operator=(const KoCvRequestRunningScope&) = delete;

private:
    bool mWasRunning;
};

std::uint32_t KoCvRequest::addRef() {
    return ++mReferences;
}

std::uint32_t KoCvRequest::release() {
    if (mReferences < 2) {
        finalRelease();
        delete this;
        return 0;
    }
    return --mReferences;
}

void KoCvRequest::takeDatabase(const KoCvRequestContext& context) {
    if (context.database())
        mDatabase = context.database();
}

bool KoCvRequest::setContext(KoCvRequestContext* context) {
    if (context)
        takeDatabase(*context);
    return true;
}

bool KoCvRequest::keepContext(KoCvRequestContext* context) {
    if (!context)
        return false;
    takeDatabase(*context);
    mContext = context;
    return true;
}

HRESULT KoCvRequest::run(std::uint32_t documentId, KoCvRequestMgr* manager) {
    if (documentId == 0 || !manager)
        return E_INVALIDARG;
    mManager = manager;
    const KoCvChangeDefinitions* definitions =
        manager->owner() ? IKoCvRequestBackEnd::get().changeDefinitionsOf(*manager->owner())
                         : nullptr;
    const KoCvChangeDefinition* definition =
        definitions ? definitions->find(static_cast<std::uint32_t>(requestType())) : nullptr;
    if (!definition || definition->displayName().isEmpty())
        return E_FAIL;
    const KoString internalName = definition->internalName();
    const KoString displayName = definition->displayName();
    if (!mDatabase)
        return E_POINTER;

    KoCvRequestRunningScope running;
    IKoCvBdrWrapper* wrapper = IKoCvBackEnd::get().appMgr().bdrWrapper(mDatabase, false, false);
    if (!wrapper)
        return E_POINTER;
    std::unique_ptr<IKoCvServerTransaction> server =
        IKoCvRequestBackEnd::get().serverTransaction(IKoCvServerTransaction::kAll, wrapper);
    // Without its transaction the server would keep whatever a phase did.
    if (const HRESULT started = server->start(CString(displayName.str()), wrapper);
        FAILED(started)) {
        server->setFlags(server->flags() & ~IKoCvServerTransaction::kCommit);
        return started;
    }
    KoCvMerrowTransaction host(displayName, internalName, mDatabase);
    const PhaseResult result = runPhases(*this, documentId);
    if (rollsBack(*this, result)) {
        server->setFlags(server->flags() & ~IKoCvServerTransaction::kCommit);
        host.unsetFlag(KoCvMerrowTransaction::kCommit);
    }
    // The server's commit records its partial undo while the host
    // transaction is still open, so one host undo takes back both.
    server.reset();
    return result.hr;
}
