/*
 * Ties a document's write lock to a scope: the constructor asks the document manager for it, and
 * the destructor gives back only a lock that was granted.
 */
#include "editor/KoCvDocLock.h"

#include "kocore/KoApDocManager.h"
#include "shell/KoCorvaneUtil.h"

namespace {
constexpr unsigned kLocalCommandName = 186;
}

KoCvDocLock::KoCvDocLock(KoApDocument* document) : mDocument(document) {
    static const KoString localName = KoCorvaneUtil::loadResourceString(kLocalCommandName);
    KoApDocManager* documents = koDocManagerPtr();
    // A missing manager or null document leaves mLocked false.
    mLocked = documents && document &&
              documents->lockDocument(document, KoApDocument::kWrite, L"VIEWEDIT",
                                      localName.kwsz()) == Vorn::eOk;
}

KoCvDocLock::~KoCvDocLock() {
    if (!mLocked)
        return;
    if (KoApDocManager* documents = koDocManagerPtr())
        documents->unlockDocument(mDocument);
}
