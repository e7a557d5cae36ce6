#include "server/KoCvBrkAppMgr.h"

#include <algorithm>

#include "ViewCompute/KoDvFakeBrkAppMgr.h"
#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"

KoCvBrkAppMgr::KoCvBrkAppMgr() = default;

KoCvBrkAppMgr::~KoCvBrkAppMgr() = default;

KoCvBrkAppMgr& KoCvBrkAppMgr::instance() {
    if (koIsMerrowDoc())
        return KoDvFakeBrkAppMgr::msInProcessMgr;
    return msServerMgr;
}

HRESULT KoCvBrkAppMgr::checkConnectBriskenStatus() {
    return E_NOTIMPL;
}

void KoCvBrkAppMgr::databaseToBeDestroyed(KoDbDatabase* database) {
    destroyBdrWrapper(database);
}

void KoCvBrkAppMgr::destroyBdrWrapper(KoDbDatabase* database) {
    auto found = std::find_if(mWrappers.begin(), mWrappers.end(),
                              [database](const auto& w) { return w->database() == database; });
    if (found != mWrappers.end())
        mWrappers.erase(found);
}

HRESULT KoCvBrkAppMgr::initialize() {
    return E_NOTIMPL;
}

HRESULT KoCvBrkAppMgr::uninitialize() {
    return E_NOTIMPL;
}

KoCvDrawingMgr& KoCvBrkAppMgr::drawingMgr() {
    return mDrawingMgr;
}

// Opening the wrapper's server document (the open flag) comes with the server
// operations; until then a wrapper is only found or made.
KoCvBdrWrapper* KoCvBrkAppMgr::bdrWrapper(KoDbDatabase* database, bool create, bool /*open*/) {
    auto found = std::find_if(mWrappers.begin(), mWrappers.end(),
                              [database](const auto& w) { return w->database() == database; });
    if (found != mWrappers.end())
        return found->get();
    if (!create)
        return nullptr;
    mWrappers.push_back(createBdrWrapper(database));
    return mWrappers.back().get();
}

bool KoCvBrkAppMgr::hasCorvaneDocumentOpened(const KoDbDatabase* database) const {
    return std::any_of(mWrappers.begin(), mWrappers.end(), [database](const auto& w) {
        bool ofDatabase = database ? w->database() == database : w->database() != nullptr;
        return ofDatabase && w->isDocumentOpen();
    });
}

KoCv::ErrorStatus KoCvBrkAppMgr::clearAllTransactions() const {
    return KoCv::eGeneralError;
}

std::unique_ptr<KoCvBdrWrapper> KoCvBrkAppMgr::createBdrWrapper(KoDbDatabase* database) {
    return registered(std::make_unique<KoCvBdrWrapper>(*this, database));
}

std::unique_ptr<KoCvBdrWrapper> KoCvBrkAppMgr::registered(std::unique_ptr<KoCvBdrWrapper> wrapper) {
    KoCorvaneEventReactorMgr::initDatabase(wrapper->database());
    return wrapper;
}
