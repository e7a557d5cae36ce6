#pragma once
// What the request layer asks of the back ends besides the application
// manager (IKoCvBackEnd): the current manager's request manager and change
// definitions, scoped server transactions, the activation context of the
// drawing-view server, the shared-memory transfer and the in-process view
// computation. The module's start-up wiring answers get() with the module's
// back end.

#include <memory>

#include "kout/KoString.h"
#include "requests/IKoCvServerTransaction.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "requests/KoCvIMultiThreadable.h"
#include "shell/IKoCvScopeGuard.h"

class IKoCvBdrWrapper;
class IKoCvBrkAppMgr;
class KoCvChangeDefinitions;
class KoCvRequestMgr;
class KoDbViewRepHiddenLineData;

class IKoCvRequestBackEnd {
public:
    static IKoCvRequestBackEnd& get();

    // Those of the manager of the current document mode.
    virtual KoCvRequestMgr& requestMgr() = 0;
    virtual KoCvChangeDefinitions& changeDefinitions() = 0;
    // Those of the given manager (a request manager's owner); null for a
    // manager of no back end.
    virtual KoCvChangeDefinitions* changeDefinitionsOf(IKoCvBrkAppMgr& owner) = 0;

    // A scope on the wrapper's document with its flags (IKoCvServerTransaction::Flags);
    // it opens a transaction when started.
    virtual std::unique_ptr<IKoCvServerTransaction> serverTransaction(std::uint32_t flags,
                                                                      IKoCvBdrWrapper* wrapper) = 0;
    // The drawing-view server's manifest context is active while the scope
    // lasts, on the thread that made it.
    virtual std::unique_ptr<IKoCvScopeGuard> actCtxGuard(const KoString& manifestPath) = 0;

    // Runs the job's server call on a worker thread and hands every block the
    // server writes to the job on this thread; true when the job's run
    // succeeded. False, without a thread started, when its prepare failed.
    virtual bool runIpcTransfer(KoCvIMultiThreadable& job) = 0;
    // Waits for the one block that a server call writes; the caller owns it.
    // Null after an error record.
    virtual KoDbViewRepHiddenLineData* readSingleBlock() = 0;

    // The implementation the view-computation manager holds.
    virtual IKoDvViewComputeImpl& viewCompute() = 0;

protected:
    ~IKoCvRequestBackEnd() = default;
};
