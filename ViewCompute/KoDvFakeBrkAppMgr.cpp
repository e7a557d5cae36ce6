#include "ViewCompute/KoDvFakeBrkAppMgr.h"

#include "ViewCompute/KoDvFakeBdrWrapper.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"

namespace {
bool changeDefinitionsRegistered = false;
}

// Handing the undo to the in-process computation comes with that computation;
// until then nothing is undone and the answer says so.
KoCv::ErrorStatus KoDvFakeBrkAppMgr::processUndoRedo(KoDbDatabase*, bool, std::uint32_t&) {
    return KoCv::eGeneralError;
}

KoCv::ErrorStatus KoDvFakeBrkAppMgr::initialize() {
    KoCv::ErrorScope errorScope;
    if (!changeDefinitionsRegistered) {
        changeDefinitions().registerAll();
        changeDefinitionsRegistered = true;
    }
    if (FAILED(requestMgr().registerRequests())) {
        KoCv::addError(KoCv::eCreateRequestFailed, "ViewCompute\\KoDvFakeBrkAppMgr", 110);
        return KoCv::eCreateRequestFailed;
    }
    configGsManager();
    return KoCv::eOk;
}

// The next initialize registers the definitions again (see KoCvBrkAppMgr).
KoCv::ErrorStatus KoDvFakeBrkAppMgr::uninitialize() {
    changeDefinitions().clear();
    changeDefinitionsRegistered = false;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoDvFakeBrkAppMgr::clearNonworkingDatabasesTransactions(KoDbDatabase*) {
    return KoCv::eGeneralError;
}

KoCv::ErrorStatus KoDvFakeBrkAppMgr::clearAllTransactions() const {
    return KoCv::eGeneralError;
}

std::unique_ptr<KoCvBdrWrapper> KoDvFakeBrkAppMgr::createBdrWrapper(KoDbDatabase* database) {
    return registered(std::make_unique<KoDvFakeBdrWrapper>(*this, database));
}
