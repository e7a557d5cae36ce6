#include "ViewCompute/KoDvFakeBdrWrapper.h"

namespace {
constexpr std::uint32_t kInProcessDocumentId = 100;
}

KoDvFakeBdrWrapper::KoDvFakeBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database)
    : KoCvBdrWrapper(owner, database) {
    setDrawingDocumentId(kInProcessDocumentId);
}
