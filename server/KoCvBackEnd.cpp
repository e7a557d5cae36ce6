/*
 * Forwards calls from the lower layers to the application manager, the wrapper class and the
 * server client's scope objects. Methods that need the manager ask KoCvBrkAppMgr::instance() again
 * on each call and keep no pointer, so they follow whichever manager is current; others go to
 * static functions. Guards and transactions are returned as owning pointers to interfaces, so the
 * caller's scope decides when they end. ServerTransactionScope adapts KoCvServerTransaction to the
 * request layer and casts the wrappers down on the way.
 */
#include "server/KoCvBackEnd.h"

#include "server/KoCvActCtxGuard.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvIpcTransfer.h"
#include "server/KoCvServerModeGuard.h"
#include "server/KoCvServerTransaction.h"

namespace {

// A server transaction held through the request layer's interface. Every
// wrapper is the server client's (the in-process one derives from it); any
// other is no wrapper.
class ServerTransactionScope final : public IKoCvServerTransaction {
public:
    ServerTransactionScope(std::uint32_t flags, IKoCvBdrWrapper* wrapper)
        : mTransaction(flags, serverWrapper(wrapper)) {}

    HRESULT start(const CString& name, IKoCvBdrWrapper* wrapper) override {
        // The wrapper is cast again here, since the one given to start need not be the one given
        // to the constructor.
        return mTransaction.start(name, serverWrapper(wrapper));
    }
    HRESULT commit() override { return mTransaction.commit(); }
    void release(bool recordUndo, bool clearOthers) override {
        mTransaction.release(recordUndo, clearOthers);
    }
    bool recordPartialUndo() override { return mTransaction.recordPartialUndo(); }
    void setFlags(std::uint32_t flags) override { mTransaction.setFlags(flags); }
    std::uint32_t flags() const override { return mTransaction.flags(); }
    std::uint32_t transactionId() const override { return mTransaction.transactionId(); }

private:
    static KoCvBdrWrapper* serverWrapper(IKoCvBdrWrapper* wrapper) {
        // Gives null both for a null wrapper and for one of another class, so mTransaction must be
        // ready to receive null.
        return dynamic_cast<KoCvBdrWrapper*>(wrapper);
    }

    KoCvServerTransaction mTransaction;
};

} // namespace

IKoCvBrkAppMgr& KoCvBackEnd::appMgr() {
    return KoCvBrkAppMgr::instance();
}

std::unique_ptr<IKoCvScopeGuard> KoCvBackEnd::serverModeGuard() {
    // The guard acts from here until the returned pointer is destroyed; a caller that drops the
    // result ends the scope at once.
    return std::make_unique<KoCvServerModeGuard>();
}

KoCv::ErrorStatus KoCvBackEnd::getBrkActiveProjectFullName(KoString& fullName) {
    return KoCvBrkAppMgr::instance().projMgr().getBrkActiveProjectFullName(fullName);
}

KoCv::ErrorStatus KoCvBackEnd::setBrkProjectToBeActive(const KoString& projectName) {
    return KoCvBrkAppMgr::instance().projMgr().setBrkProjectToBeActive(projectName);
}

KoCv::ErrorStatus KoCvBackEnd::applyActiveProject() {
    return KoCvBrkAppMgr::instance().projMgr().applyActiveProject();
}

KoCv::ErrorStatus KoCvBackEnd::checkServerConnection() {
    // A static function, so no manager instance is fetched for this check.
    return KoCvBrkAppMgr::checkServerConnection();
}

KoCv::ErrorStatus KoCvBackEnd::getFilesEnumerator(std::uint32_t documentId,
                                                  KoArray<KoString>& names) {
    return KoCvBrkAppMgr::getFilesEnumerator(documentId, names);
}

KoCv::ErrorStatus KoCvBackEnd::dlKoViewServerManifestPath(KoString& path) {
    return KoCvBrkAppMgr::dlKoViewServerManifestPath(path);
}

KoCv::ErrorStatus KoCvBackEnd::openEmbeddedDocument(KoDbDatabase* database,
                                                    std::uint32_t& documentId) {
    return KoCvBdrWrapper::openEmbeddedDocument(database, documentId);
}

KoCv::ErrorStatus KoCvBackEnd::closeDocument(std::uint32_t& documentId) {
    // The id goes through by reference, so the callee can change the caller's variable.
    return KoCvBdrWrapper::closeDocument(documentId);
}

KoCvRequestMgr& KoCvBackEnd::requestMgr() {
    return KoCvBrkAppMgr::instance().requestMgr();
}

KoCvChangeDefinitions& KoCvBackEnd::changeDefinitions() {
    return KoCvBrkAppMgr::instance().changeDefinitions();
}

// Every manager is the server client's (the in-process one derives from it).
KoCvChangeDefinitions* KoCvBackEnd::changeDefinitionsOf(IKoCvBrkAppMgr& owner) {
    // The cast uses the pointer form, so an owner of another class gives null instead of throwing
    // std::bad_cast; callers have to test the result.
    auto* manager = dynamic_cast<KoCvBrkAppMgr*>(&owner);
    return manager ? &manager->changeDefinitions() : nullptr;
}

std::unique_ptr<IKoCvServerTransaction> KoCvBackEnd::serverTransaction(std::uint32_t flags,
                                                                       IKoCvBdrWrapper* wrapper) {
    // Only builds the scope; start is a separate call, and its HRESULT is where a caller learns of
    // a failure.
    return std::make_unique<ServerTransactionScope>(flags, wrapper);
}

std::unique_ptr<IKoCvScopeGuard> KoCvBackEnd::actCtxGuard(const KoString& manifestPath) {
    return std::make_unique<KoCvActCtxGuard>(manifestPath);
}

bool KoCvBackEnd::runIpcTransfer(KoCvIMultiThreadable& job) {
    // The transfer lives on the stack and gets the job's address, so it is gone when run returns,
    // and the job must last until then.
    KoCvIpcTransfer transfer(&job);
    return transfer.run();
}

KoDbViewRepHiddenLineData* KoCvBackEnd::readSingleBlock() {
    return KoCvIpcTransfer::readSingleBlock();
}
