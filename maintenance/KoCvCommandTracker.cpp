/*
 * Keeps a stack of documents beside the name stack in each document's state, so a pop reaches the
 * document of its push even after the user has switched.
 */
#include "maintenance/KoCvCommandTracker.h"

#include "kocore/KoApDocManager.h"
#include "shell/KoCvDocInfo.h"

namespace {
KoApDocument* currentDocument() {
    KoApDocManager* manager = koDocManagerPtr();
    return manager ? manager->curDocument() : nullptr;
}
} // namespace

KoCvCommandTracker& KoCvCommandTracker::instance() {
    static KoCvCommandTracker tracker;
    return tracker;
}

void KoCvCommandTracker::pushCommand(const wchar_t* name) {
    KoApDocument* current = currentDocument();
    mDocuments.push_back(KoCvDocInfo::isInSDImode() ? nullptr : current);
    if (KoCvDocInfo* state = KoCvDocInfo::getDocInfo(current))
        state->pushCommand(name);
}

void KoCvCommandTracker::popCommand(const wchar_t* name) {
    if (mDocuments.empty())
        return;
    // A null entry comes from single-document mode and means whichever document is current now.
    KoApDocument* document = mDocuments.back() ? mDocuments.back() : currentDocument();
    if (KoCvDocInfo* state = KoCvDocInfo::getDocInfo(document))
        state->popCommand(name);
    mDocuments.pop_back();
}

void KoCvCommandTracker::forgetDocument(KoApDocument* document) {
    // Null must not get through: it would erase the single-document entries.
    if (document)
        std::erase(mDocuments, document);
}
