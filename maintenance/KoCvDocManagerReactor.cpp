/*
 * Passes document events on to the static functions of KoCvDocInfo and, on destruction, to the
 * command tracker as well. It holds no state of its own.
 */
#include "maintenance/KoCvDocManagerReactor.h"

#include "maintenance/KoCvCommandTracker.h"
#include "shell/KoCvDocInfo.h"

KoCvDocManagerReactor& KoCvDocManagerReactor::instance() {
    static KoCvDocManagerReactor reactor;
    return reactor;
}

KoRxObject* KoCvDocManagerReactor::create() {
    return new KoCvDocManagerReactor;
}

void KoCvDocManagerReactor::documentCreated(KoApDocument* document) {
    // A document without a database gets neither the creation step nor the scan.
    if (!document || !document->database())
        return;
    KoCvDocInfo::onDocumentCreated(document);
    if (!KoCvDocInfo::isUpdateOnIdle())
        KoCvDocInfo::scanViewsOnCurrentLayout();
}

void KoCvDocManagerReactor::documentToBeDestroyed(KoApDocument* document) {
    KoCvDocInfo::onDocumentToBeDestroyed(document);
    // The tracker holds raw pointers, so they must go before the document does.
    KoCvCommandTracker::instance().forgetDocument(document);
}

void KoCvDocManagerReactor::documentActivated(KoApDocument* document) {
    KoCvDocInfo::onDocumentActivated(document);
}
