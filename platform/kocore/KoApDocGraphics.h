#pragma once
// The queued graphics of a document and its window: a command asks them to
// be queued, enables flushing and flushes, so that the document repaints now.

#include "win/WinTypes.h"

class KoApDocument;

class KoApDocGraphics {
public:
    explicit KoApDocGraphics(KoApDocument* document) : mDocument(document) {}

    void queueGraphics();
    void enableGraphicsFlush(bool enable);
    void flushGraphics();
    // The document's window; null when it has none.
    HWND window() const;

private:
    KoApDocument* mDocument;
};

// The graphics of an open document; null for null or a document not open.
KoApDocGraphics* koapDocGraphics(KoApDocument* document);
