#pragma once
// The process's view-computation manager: made at its first use and kept to
// the end of the process. It holds the implementation chosen then: the
// computation over the view-computation library in cloud-model mode (which
// also starts the solid modeller), the do-nothing one otherwise. A process
// that changes mode later keeps the first choice.
//
// Other modules call the forwarders; inside the module callers use impl().

#include "requests/IKoDvViewComputeImpl.h"

#include <memory>

class KoDvViewComputeMgr {
public:
    using Key = IKoDvViewComputeImpl::Key;

    // Never fails; safe to call from any thread, and made once.
    static KoDvViewComputeMgr& get();

    IKoDvViewComputeImpl& impl() const { return *mImpl; }

    // The implementation's operations of the same names.
    bool getEdgeIds(Key key, std::int32_t constraint, std::uint64_t& value,
                    std::vector<std::int32_t>& edgeIds) const;
    bool getCurve(KoDbDatabase* database, Key key, std::int32_t constraint,
                  KoGeCurve3d*& curve) const;
    bool viewRotated(const KoDbObjectId& viewRepId) const;
    bool getBodyRevisionGuid(Key key, std::uint64_t bodyKey, GUID& guid) const;
    bool getBodyOccurrencePath(Key key, std::uint64_t bodyKey,
                               IKoDvViewComputeImpl::OccurrencePath& path, bool flag) const;
    bool getBodyId(Key key, const IKoDvViewComputeImpl::OccurrencePath& path,
                   std::uint64_t& bodyId) const;
    bool getCutBodyList(const KoDbObjectId& viewRepId, KoString& text) const;

private:
    KoDvViewComputeMgr();

    std::shared_ptr<IKoDvViewComputeImpl> mImpl;
};
