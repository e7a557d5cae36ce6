#include "ViewCompute/KoDvFakeBdrWrapper.h"

namespace {
constexpr std::uint32_t kInProcessDocumentId = 100;
}

KoDvFakeBdrWrapper::KoDvFakeBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database)
    : KoCvBdrWrapper(owner, database) {
    setDrawingDocumentId(kInProcessDocumentId);
}

KoCv::ErrorStatus KoDvFakeBdrWrapper::open(const wchar_t*, KoDbDatabase*) {
    return KoCv::eOk;
}

KoCv::ErrorStatus KoDvFakeBdrWrapper::close() {
    return KoCv::eOk;
}

KoCv::ErrorStatus KoDvFakeBdrWrapper::save(const wchar_t*) {
    return KoCv::eOk;
}

// The in-process computation keeps its own undo: no bulletin is made.
KoDbObjectId KoDvFakeBdrWrapper::bulletinId(KoDbObjectId& out, bool) {
    out = KoDbObjectId();
    return out;
}

// No in-process document is ever a file of the modelling product.
bool KoDvFakeBdrWrapper::isQviFile(const KoString&) const {
    return false;
}

// The in-process computation reads the drawing's standard itself.
KoCv::ErrorStatus KoDvFakeBdrWrapper::syncStandardSettings() {
    return KoCv::eOk;
}

// The drawing's views live on without a server: its mappings and whatever
// server drawing it still carries are left as they are.
KoCv::ErrorStatus KoDvFakeBdrWrapper::detach() {
    return KoCv::eOk;
}
