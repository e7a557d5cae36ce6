/*
 * Decides once which view computation the process uses and passes calls on to it. The first call
 * of get() builds the manager, whose constructor makes the choice, so the mode has to be settled
 * before then. The forwarders add no checks of their own: results and output arguments are
 * whatever the chosen implementation leaves.
 */
#include "ViewCompute/KoDvViewComputeMgr.h"

#include "ViewCompute/KoDvFakeViewComputeImpl.h"
#include "ViewCompute/KoDvViewComputeImpl.h"
#include "kopal/KoPal.h"
#include "velmirobj/KoDbViewRepBodyManagerUtil.h"

namespace {

// The implementations' destructors are not virtual in the interface: the
// shared pointer is made with the concrete type, so it destroys that.
std::shared_ptr<IKoDvViewComputeImpl> chooseImplementation() {
    if (!koIsMerrowDoc())
        return std::make_shared<KoDvFakeViewComputeImpl>();
    std::shared_ptr<IKoDvViewComputeImpl> computation = std::make_shared<KoDvViewComputeImpl>();
    // Reached only in cloud-model mode and only once, since the choice is made a single time.
    KoDbViewRepBodyManagerUtil::startModeler();
    return computation;
}

} // namespace

// A function-local static: concurrent first calls wait for the one that
// makes it, and every caller sees it complete.
KoDvViewComputeMgr& KoDvViewComputeMgr::get() {
    static KoDvViewComputeMgr manager;
    return manager;
}

// Runs inside the first get(), so nothing called from here may call get() again: entering a
// static's initialisation recursively is undefined. Both branches return an object, which is why
// mImpl is used without a null check.
KoDvViewComputeMgr::KoDvViewComputeMgr() : mImpl(chooseImplementation()) {}

// Can be const although the operation is not, since a const shared pointer still gives access to a
// non-const object.
bool KoDvViewComputeMgr::getEdgeIds(Key key, std::int32_t constraint, std::uint64_t& value,
                                    std::vector<std::int32_t>& edgeIds) const {
    return mImpl->getEdgeIds(key, constraint, value, edgeIds);
}

bool KoDvViewComputeMgr::getCurve(KoDbDatabase* database, Key key, std::int32_t constraint,
                                  KoGeCurve3d*& curve) const {
    return mImpl->getCurve(database, key, constraint, curve);
}

bool KoDvViewComputeMgr::viewRotated(const KoDbObjectId& viewRepId) const {
    return mImpl->viewRotated(viewRepId);
}

bool KoDvViewComputeMgr::getBodyRevisionGuid(Key key, std::uint64_t bodyKey, GUID& guid) const {
    return mImpl->getBodyRevisionGuid(key, bodyKey, guid);
}

bool KoDvViewComputeMgr::getBodyOccurrencePath(Key key, std::uint64_t bodyKey,
                                               IKoDvViewComputeImpl::OccurrencePath& path,
                                               bool flag) const {
    return mImpl->getBodyOccurrencePath(key, bodyKey, path, flag);
}

bool KoDvViewComputeMgr::getBodyId(Key key, const IKoDvViewComputeImpl::OccurrencePath& path,
                                   std::uint64_t& bodyId) const {
    return mImpl->getBodyId(key, path, bodyId);
}

bool KoDvViewComputeMgr::getCutBodyList(const KoDbObjectId& viewRepId, KoString& text) const {
    return mImpl->getCutBodyList(viewRepId, text);
}
