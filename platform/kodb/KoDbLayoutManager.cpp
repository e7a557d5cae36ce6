#include "kodb/KoDbLayoutManager.h"

#include "kodb/testing.h"
#include "kout/KoRxClass.h"

#include <algorithm>

namespace {
const KoRxBuiltInClass kLayoutManagerReactorClass(L"KoDbLayoutManagerReactor", L"KoRxObject");

struct LayoutState {
    KoDbLayoutManager manager;
    bool missing = false;
};

LayoutState& state() {
    static LayoutState layouts;
    return layouts;
}
} // namespace

KoRxClass* KoDbLayoutManagerReactor::isA() const {
    return desc();
}
KoRxClass* KoDbLayoutManagerReactor::desc() {
    return kLayoutManagerReactorClass.desc();
}
void KoDbLayoutManagerReactor::layoutCreated(const wchar_t*, const KoDbObjectId&) {}
void KoDbLayoutManagerReactor::layoutRemoved(const wchar_t*, const KoDbObjectId&) {}
void KoDbLayoutManagerReactor::layoutSwitched(const wchar_t*, const KoDbObjectId&) {}

void KoDbLayoutManager::addReactor(KoDbLayoutManagerReactor* reactor) {
    if (reactor != nullptr &&
        std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end()) {
        mReactors.push_back(reactor);
    }
}

void KoDbLayoutManager::removeReactor(KoDbLayoutManagerReactor* reactor) {
    std::erase(mReactors, reactor);
}

KoDbLayoutManager* kodbLayoutManager() {
    return state().missing ? nullptr : &state().manager;
}

namespace kotest {
void setLayoutManagerMissing(bool missing) {
    state().missing = missing;
}
} // namespace kotest
