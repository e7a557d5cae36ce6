/*
 * Stands in for a document's graphics by counting requests instead of drawing. The counters, the
 * window switch and the per-document objects all sit in the prompt host state, so every
 * KoApDocGraphics adds to the same totals.
 */
#include "kocore/KoApDocGraphics.h"

#include "kocore/KoApDocManager.h"
#include "kocore/PromptHostState.h"

#include <algorithm>

namespace {

kotest::GraphicsCalls& calls() {
    return kocore::promptHostState().graphics;
}

} // namespace

void KoApDocGraphics::queueGraphics() {
    ++calls().queued;
}

void KoApDocGraphics::enableGraphicsFlush(bool enable) {
    // Only enabling is counted; a call with false leaves no trace.
    if (enable)
        ++calls().enabled;
}

void KoApDocGraphics::flushGraphics() {
    ++calls().flushed;
}

HWND KoApDocGraphics::window() const {
    // A handle of the document's own, never dereferenced.
    return kocore::promptHostState().documentWindowMissing ? nullptr : static_cast<HWND>(mDocument);
}

KoApDocGraphics* koapDocGraphics(KoApDocument* document) {
    KoApDocManager* documents = koDocManagerPtr();
    if (document == nullptr || documents == nullptr)
        return nullptr;
    // The pointer is looked up by address among the open documents before it is used as a key, so
    // a closed document gets no graphics.
    const std::vector<KoApDocument*> open = documents->documents();
    if (std::find(open.begin(), open.end(), document) == open.end())
        return nullptr;
    // The first request creates the entry and later ones return the same object, which the map
    // owns.
    std::unique_ptr<KoApDocGraphics>& graphics =
        kocore::promptHostState().documentGraphics[document];
    if (!graphics)
        graphics = std::make_unique<KoApDocGraphics>(document);
    return graphics.get();
}

namespace kotest {

const GraphicsCalls& graphicsCalls() {
    return calls();
}

void setDocumentWindowMissing(bool missing) {
    kocore::promptHostState().documentWindowMissing = missing;
}

} // namespace kotest
