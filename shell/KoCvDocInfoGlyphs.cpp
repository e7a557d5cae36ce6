// The view-state glyphs of a document: added by the scans of a layout, given
// their type anew after every command, erased with their views, and the idle
// rescan of desktop mode.

#include "shell/KoCvDocInfo.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoGiTransientManager.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "shell/IKoCvViewRepUtil.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvRecoveryPrompt.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents ? documents->curDocument() : nullptr;
}

// Glyphs are drawn in the current viewport only.
KoArray<int> currentViewports() {
    KoArray<int> viewports;
    // The list holds one viewport number, or none when the variable cannot be read.
    if (const auto viewport = KoCv::readShortVariable(L"CVPORT"))
        viewports.append(*viewport);
    return viewports;
}

bool isGone(const KoDbObjectId& id) {
    return id.isNull() || id.isErased();
}

// The first match wins, in the same order as in scanViews: a view that is both unresolved and out
// of date gets kUnresolved.
KoCvViewGlyph::Type currentType(const KoDbObjectId& viewRepId) {
    IKoCvViewRepUtil& views = IKoCvViewRepUtil::get();
    if (views.isViewRepUnresolved(viewRepId))
        return KoCvViewGlyph::kUnresolved;
    if (views.isViewRepDirty(viewRepId))
        return KoCvViewGlyph::kOutOfDate;
    if (KoDbViewRepUtil::isViewRepEmpty(viewRepId))
        return KoCvViewGlyph::kEmpty;
    return KoCvViewGlyph::kNone;
}

} // namespace

// Never clears glyphAdded, so scanViews can pass one flag through its whole loop. An existing
// glyph is refused rather than given the new type; updateViewGlyphs does the retyping.
Vorn::ErrorStatus KoCvDocInfo::addViewGlyph(const KoDbObjectId& viewRepId, bool& glyphAdded,
                                            KoCvViewGlyph::Type type) {
    if (isGone(viewRepId) || mGlyphs.count(viewRepId) != 0)
        return Vorn::eRefused;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    if (viewRep->impViewRep() == nullptr)
        return Vorn::eRefused;
    KoDbObjectPointer<KoDbViewBorder> border(viewRep->viewBorderId(), KoDbOpenMode::kForRead);
    if (border.openStatus() != Vorn::eOk)
        return border.openStatus();
    // Status 0 does not prove that a glyph exists: without a transient manager, or when it rejects
    // the glyph, the result is eOk with glyphAdded untouched.
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (!transients)
        return Vorn::eOk;
    auto* glyph = new KoCvViewGlyph(viewRep->viewBorderId(), type);
    // Only a glyph that is kept and shown counts as added.
    if (!transients->addTransient(glyph, kKoGiMain, 128, currentViewports())) {
        delete glyph;
        return Vorn::eOk;
    }
    // From here the map holds the owning pointer. The count test at the top ensures that the key
    // is free, so emplace cannot drop the glyph and leak it.
    mGlyphs.emplace(viewRepId, glyph);
    glyphAdded = true;
    return Vorn::eOk;
}

// The manager must let go of the glyph before the delete, or it would keep a dangling pointer. The
// map entry is left alone, so each caller has to remove it as well.
void KoCvDocInfo::dropGlyph(KoCvViewGlyph* glyph) {
    if (KoGiTransientManager* transients = kogiGetTransientManager())
        transients->eraseTransient(glyph, currentViewports());
    delete glyph;
}

// An entry whose view is gone is left for cleanUpViewGlyphs. Without a transient manager the glyph
// stays in the map.
void KoCvDocInfo::eraseViewGlyph(const KoDbObjectId& viewRepId) {
    if (mGlyphs.empty())
        return;
    const auto found = mGlyphs.find(viewRepId);
    if (found == mGlyphs.end() || isGone(viewRepId) || !kogiGetTransientManager())
        return;
    dropGlyph(found->second);
    mGlyphs.erase(found);
}

void KoCvDocInfo::eraseAllViewGlyphs() {
    if (mGlyphs.empty() || !kogiGetTransientManager())
        return;
    // The loop leaves deleted pointers in the map, so the clear must follow at once.
    for (const auto& [viewRepId, glyph] : mGlyphs)
        dropGlyph(glyph);
    mGlyphs.clear();
}

void KoCvDocInfo::cleanUpViewGlyphs() {
    if (mGlyphs.empty() || !kogiGetTransientManager())
        return;
    // The predicate also does the deletion: it drops the glyph just before erase_if removes its
    // entry.
    std::erase_if(mGlyphs, [](const auto& entry) {
        if (!isGone(entry.first))
            return false;
        dropGlyph(entry.second);
        return true;
    });
}

void KoCvDocInfo::updateViewGlyphs() {
    KoGiTransientManager* transients = kogiGetTransientManager();
    if (mGlyphs.empty() || !transients)
        return;
    // Gone views go first, so that currentType is asked only about views that still exist.
    cleanUpViewGlyphs();
    const KoArray<int> viewports = currentViewports();
    for (const auto& [viewRepId, glyph] : mGlyphs) {
        // A glyph of type 0 stays and draws nothing.
        glyph->setType(currentType(viewRepId));
        transients->updateTransient(glyph, viewports);
    }
}

// Handles only the listed views; glyphs of other layouts stay unless their views are gone. Take
// one unresolved, one out-of-date and one current view, with no service host and no glyphs yet: if
// both glyphs can be shown, the first scan sets both flags. A second scan is refused for both by
// addViewGlyph, so glyphAdded stays false while anyOutOfDate is true again. Those refusals are
// ignored and the result is still eOk.
Vorn::ErrorStatus KoCvDocInfo::scanViews(const KoDbObjectIdArray& viewRepIds, bool& anyOutOfDate,
                                         bool& glyphAdded) {
    cleanUpViewGlyphs();
    IKoMerrowServiceHost* serviceHost = KoDbViewRepUtil::getKoMerrowServiceHost();
    anyOutOfDate = false;
    glyphAdded = false;
    IKoCvViewRepUtil& views = IKoCvViewRepUtil::get();
    for (int i = 0; i < viewRepIds.length(); ++i) {
        const KoDbObjectId& id = viewRepIds[i];
        if (views.isViewRepUnresolved(id)) {
            // Without a service host nothing suppresses the prompt. The glyph is added whether or
            // not the prompt is shown.
            if (koIsMerrowDoc() && !(serviceHost && serviceHost->suppressesRecoveryPrompt()))
                KoCv::promptForRecoveryOnce();
            addViewGlyph(id, glyphAdded, KoCvViewGlyph::kUnresolved);
        } else if (views.isViewRepDirty(id)) {
            anyOutOfDate = true;
            // The cloud-model host shows out-of-date views itself.
            if (serviceHost)
                eraseViewGlyph(id);
            else
                addViewGlyph(id, glyphAdded, KoCvViewGlyph::kOutOfDate);
        } else if (KoDbViewRepUtil::isViewRepEmpty(id)) {
            addViewGlyph(id, glyphAdded, KoCvViewGlyph::kEmpty);
        } else {
            // A current view loses its glyph here, whereas updateViewGlyphs would keep it with
            // type kNone.
            eraseViewGlyph(id);
        }
    }
    return Vorn::eOk;
}

// Each early return comes before scanViews resets the flags, so on failure they keep the caller's
// values.
Vorn::ErrorStatus KoCvDocInfo::scanViewsStateOnLayout(const KoDbObjectId& layoutId,
                                                      bool& anyOutOfDate, bool& glyphAdded) {
    if (layoutId.isNull())
        return Vorn::eRefused;
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return layout.openStatus();
    const KoDbObjectId blockId = layout->getBlockTableRecordId();
    if (blockId.isNull())
        return Vorn::eInvalidId;
    KoDbObjectIdArray viewRepIds;
    const Vorn::ErrorStatus listed =
        KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(blockId, viewRepIds);
    if (listed != Vorn::eOk)
        return listed;
    return scanViews(viewRepIds, anyOutOfDate, glyphAdded);
}

Vorn::ErrorStatus KoCvDocInfo::scanViewsOnCurrentLayout() {
    KoDbObjectId layoutId;
    if (KoDbViewRepUtil::getActiveLayoutId(layoutId) != Vorn::eOk)
        return Vorn::eNoContext;
    // getDocInfo creates a missing state, so null here means that there is no current document.
    KoCvDocInfo* state = getDocInfo(currentDocument());
    if (!state)
        return Vorn::eLayoutScanFailed;
    bool anyOutOfDate = false;
    bool glyphAdded = false;
    return state->scanViewsStateOnLayout(layoutId, anyOutOfDate, glyphAdded);
}

void onIdleUpdateViewGlyphs() {
    // The cheap conditions first: this runs on every idle message.
    KoApDocument* current = currentDocument();
    if (!current || !current->database())
        return;
    // An unreadable variable compares unequal to 1. An unreadable CVPORT therefore stops the scan,
    // while an unreadable VIEWSKETCHMODE lets it go on.
    if (KoCv::readShortVariable(L"CVPORT") != std::optional<std::int16_t>(1) ||
        KoCv::readShortVariable(L"VIEWSKETCHMODE") == std::optional<std::int16_t>(1))
        return;
    KoDbObjectId layoutId;
    if (KoDbViewRepUtil::getActiveLayoutId(layoutId) != Vorn::eOk)
        return;
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(current);
    // While a command runs the scan waits; popCommand refreshes the existing glyphs when the
    // command ends.
    if (!state || !state->commandStack().empty())
        return;
    // Both must start false, since a failed scan may return without writing them and the host is
    // still told.
    bool anyOutOfDate = false;
    bool glyphAdded = false;
    // A layout that cannot be scanned reports no state.
    state->scanViewsStateOnLayout(layoutId, anyOutOfDate, glyphAdded);
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->viewStatesScanned(anyOutOfDate, glyphAdded);
}
