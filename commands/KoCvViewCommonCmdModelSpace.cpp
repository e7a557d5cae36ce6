// The bodies a model-space view shows: chosen at the command line for a new
// view, or again through the SELECT option while a view is edited.

#include "commands/KoCvViewCommonCmd.h"

#include "commands/KoCvLayoutHelper.h"
#include "commands/KoCvMSModelSelectionFilter.h"
#include "editor/KoCvDocLock.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kocore/KoEdPrompts.h"
#include "kocore/KoEdSelection.h"
#include "kocore/KoEdView.h"
#include "kodb/KoDbLayoutManager.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "requests/KoCvViewRequestContext.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <functional>
#include <memory>

namespace {

constexpr unsigned kNewViewKeywords = 131;
constexpr unsigned kNewViewSelectPrompt = 117;
constexpr unsigned kNewViewRemovePrompt = 125;
constexpr unsigned kReselectKeywords = 517;
constexpr unsigned kReselectSelectPrompt = 518;
constexpr unsigned kReselectRemovePrompt = 124;
constexpr unsigned kSelectionKept = 135;
constexpr unsigned kSelectNotForBodies = 514;
constexpr unsigned kEditNotForBodies = 515;

// The bodies of the model space; with selectable, only those a model-space
// view can show.
KoDbObjectIdArray collectAllMSmodels(KoDbDatabase* database,
                                     const KoDbViewRepModelSpaceViewMgr* manager, bool selectable) {
    KoDbObjectIdArray ids;
    KoDbViewRepModelSpaceBodyOccurrenceSnapshot snapshot;
    // A failed snapshot gives an empty list, which callers cannot tell from a model space without
    // bodies.
    if (!snapshot.take(database))
        return ids;
    for (const KoDbViewRepModelSpaceBodyRecord& record : snapshot.getBodyRecords()) {
        // Each body is tested as a selection of one, so an unsuitable body drops out without
        // taking the others with it. When selectable is asked for and there is no manager, nothing
        // passes.
        KoDbObjectIdArray one;
        one.append(record.bodyObjId());
        if (!selectable || (manager != nullptr && manager->isValidMSselection(one)))
            ids.append(record.bodyObjId());
    }
    return ids;
}

// A selection set freed with its scope.
class SelectionSet {
public:
    SelectionSet() = default;
    ~SelectionSet() { reset(); }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;

    // Hands out the handle itself, so koedSSAdd and koedSSGet can write a set into it that this
    // object then frees.
    KoEdSelectionSet& name() { return mName; }
    void reset() {
        // Zero means no set is held. Clearing the handle after the free keeps the destructor from
        // freeing the same set again.
        if (mName != 0)
            koedSSFree(mName);
        mName = 0;
    }

private:
    KoEdSelectionSet mName = 0;
};

// The host's keyword callback and the command it serves, while the body
// prompt runs; both put back on every path.
class KeywordCallbackScope {
public:
    KeywordCallbackScope(KoCvViewCommonCmd*& served, KoCvViewCommonCmd* command,
                         KoEdSSKwordCallback callback)
        : mServed(served), mPreviousCommand(served), mPreviousCallback(koedGetSSKwordCallback()) {
        // The old callback and command were saved in the initialiser list, before these lines
        // replace them. The order matters: saving later would record the new values, and an outer
        // prompt would not get its own command back.
        koedSetSSKwordCallback(callback);
        served = command;
    }
    ~KeywordCallbackScope() {
        mServed = mPreviousCommand;
        koedSetSSKwordCallback(mPreviousCallback);
    }
    KeywordCallbackScope(const KeywordCallbackScope&) = delete;
    KeywordCallbackScope& operator=(const KeywordCallbackScope&) = delete;

private:
    KoCvViewCommonCmd*& mServed;
    KoCvViewCommonCmd* mPreviousCommand;
    KoEdSSKwordCallback mPreviousCallback;
};

// The filter disabled again before it goes.
struct DisabledOnExit {
    KoCvMSModelSelectionFilter& filter;
    ~DisabledOnExit() { filter.setDisabled(true); }
};

} // namespace

// A plain function pointer cannot carry an object, so the shared pointer names the command that is
// prompting. It is null when none is, and the typed text is then left alone.
KoRbValue* KoCvViewCommonCmd::staticSelectMSModelsGetKwordCallback(const wchar_t* typed) {
    return mpSSGetCbkCmd != nullptr ? mpSSGetCbkCmd->selectMSModelsGetKwordCallback(typed)
                                    : nullptr;
}

KoRbValue* KoCvViewCommonCmd::selectMSModelsGetKwordCallback(const wchar_t* typed) {
    // A wstring must not be built from a null pointer, so null is read as empty text.
    const std::wstring text = typed != nullptr ? typed : L"";
    // The match is a one-based position in the keyword list: the first entry gives code 1, the
    // second code 2. The two fixed words are accepted as well, whatever the list says.
    const int matched = koedCheckStringAgainstKwords(text.c_str(), mMSModelSelKwords.kwsz());
    if (matched == 1 || text == L"Entire")
        mMSModelSelKwordCode = 1;
    else if (matched == 2 || text == L"LAYout")
        mMSModelSelKwordCode = 2;
    // The code is never cleared here, so once a keyword has been recognised, any later call ends
    // the selection too.
    if (mMSModelSelKwordCode == 0)
        return nullptr;
    // A short -1 ends the selection.
    return new KoRbValue(KoRbValue::ofShort(-1));
}

// Both reference parameters go in with the current choice and come out with the new one. Partial
// false with an empty list stands for the whole model space. A new view goes on to the layout
// question; an edited one returns after the bodies.
Vorn::PromptStatus KoCvViewCommonCmd::selectMSModels(bool newView, bool& partial,
                                                     KoDbObjectIdArray& bodyIds) {
    // Copies are needed because the outputs are emptied after the prompt, and an edit that ends
    // without a choice must get its old selection back.
    const KoDbObjectIdArray incomingIds = bodyIds;
    const bool incomingPartial = partial;
    const int incomingCount = incomingIds.length();
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* current = documents != nullptr ? documents->curDocument() : nullptr;
    KoDbDatabase* database = current != nullptr ? current->database() : workingDatabase();
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, true, KoString());

    Vorn::PromptStatus status = Vorn::eNormal;
    // Declared outside the block because the layout prompt highlights these bodies when the list
    // comes back empty.
    KoDbObjectIdArray allSelectable;
    {
        KoCvMSModelSelectionFilter filter(current);
        // Declared after the filter and so destroyed before it, while the reference is still good.
        const DisabledOnExit disabledOnExit{filter};
        allSelectable = collectAllMSmodels(database, manager, true);
        const KoDbObjectIdArray allBodies = collectAllMSmodels(database, manager, false);
        const KeywordCallbackScope callback(
            mpSSGetCbkCmd, this, &KoCvViewCommonCmd::staticSelectMSModelsGetKwordCallback);
        mMSModelSelKwords = KoCvMessage::text(newView ? kNewViewKeywords : kReselectKeywords);
        const KoString addPrompt =
            KoCvMessage::text(newView ? kNewViewSelectPrompt : kReselectSelectPrompt);
        const KoString removePrompt =
            KoCvMessage::text(newView ? kNewViewRemovePrompt : kReselectRemovePrompt);
        // Must be reset before the prompt: the callback ends the selection whenever the code is
        // not zero, so a leftover from an earlier run would end this one at once.
        mMSModelSelKwordCode = 0;

        // The bodies shown selected to start with.
        const KoDbObjectIdArray& shown = (incomingPartial || newView) ? incomingIds : allSelectable;
        {
            // A view being edited that is not partial starts with all selectable bodies, not with
            // its incoming list, which may be empty for a whole model space.
            SelectionSet preselected;
            for (const KoDbObjectId& id : shown)
                koedSSAdd(id, preselected.name(), preselected.name());
            if (preselected.name() != 0) {
                // The starting set is offered as the implied selection and read straight back. The
                // filter is told that a previous selection is pending just when that read
                // succeeds.
                koedSSSetFirst(preselected.name());
                SelectionSet implied;
                if (koedSSGet(L"_I", nullptr, nullptr, nullptr, implied.name()) == Vorn::eNormal)
                    filter.setPreviousSelectionPending(true);
                koedSSSetFirst(0);
            }
        }
        filter.setDisabled(false);

        SelectionSet selection;
        // The add prompt comes first and the remove prompt second. The array holds bare pointers,
        // so both strings must live until the call returns.
        const wchar_t* const prompts[2] = {addPrompt.kwsz(), removePrompt.kwsz()};
        status = Vorn::PromptStatus(koedSSGet(L"_:$:C:L:P:K", prompts, mMSModelSelKwords.kwsz(),
                                              nullptr, selection.name()));
        // From here on the incoming choice survives in the copies alone, and the branches below
        // fill the outputs anew. After a cancel they stay empty, so callers must look at the
        // status first.
        partial = false;
        bodyIds.removeAll();
        // Without a usable set the keyword code decides. Code 1, or a new view with no keyword,
        // means the whole model space. Code 2 on a new view leaves eError as the status with
        // partial true, so the method returns before the layout question. Otherwise the incoming
        // choice is put back and reported as normal.
        if (status == Vorn::eError) {
            if (mMSModelSelKwordCode == 1 || (newView && mMSModelSelKwordCode == 0)) {
                status = Vorn::eNormal;
            } else if (newView && mMSModelSelKwordCode == 2) {
                partial = true;
            } else {
                bodyIds = incomingIds;
                partial = incomingPartial;
                KoCvMessage::print(kSelectionKept);
                status = Vorn::eNormal;
            }
        } else if (status == Vorn::eNormal && mMSModelSelKwordCode != 1) {
            // Code 1 skips this block even when a set came back: the picks are dropped and the
            // whole model space is taken.
            int length = 0;
            koedSSLength(selection.name(), length);
            bool explicitMethod = false;
            for (int i = 0; i < length; ++i) {
                KoDbObjectId id;
                int method = 0;
                if (koedSSName(selection.name(), i, id) == Vorn::eNormal)
                    bodyIds.append(id);
                // One body with a method other than nonspecific is enough to mark the set as
                // picked on purpose; the flag counts just for an edited view.
                if (koedSSSelectionMethod(selection.name(), i, method) == Vorn::eNormal &&
                    method != KOED_SS_METHOD_NONSPECIFIC)
                    explicitMethod = true;
            }
            // Counted against all bodies, not the selectable ones. With 5 bodies of which 4 can be
            // shown, taking all 4 is still not every body, and a new view becomes partial.
            const bool everyBody = bodyIds.length() == allBodies.length();
            if (newView) {
                partial = !(everyBody && !filter.userChangedSelection());
            } else if (filter.userChangedSelection() ||
                       (incomingPartial && bodyIds.length() != incomingCount) || explicitMethod) {
                // Any sign of a changed choice makes an edited view partial. If a partial view
                // came in with 3 bodies, getting 2 or 4 back is enough, even when the filter
                // reports no change.
                partial = true;
            } else {
                partial = incomingPartial;
            }
            // A full, untouched choice is passed on as an empty list instead of naming each body.
            if (!partial && everyBody)
                bodyIds.removeAll();
        }
    }
    if (!newView || status != Vorn::eNormal)
        return status;
    // The name and id are dropped here; what counts is that selectLayout, called with activate
    // true, makes the layout current.
    KoString layoutName;
    KoDbObjectId layoutId;
    return selectLayout(layoutName, layoutId, true, bodyIds.isEmpty() ? &allSelectable : &bodyIds);
}

namespace {

// While the bodies are chosen again in the Model layout: the jig's
// transients hidden and the editor selecting bodies; at the end the start
// layout is current again, the flag and the ribbon back and the transients
// shown, on every path.
class ReselectionFrame {
public:
    ReselectionFrame(KoCvViewPlaceJig* jig, KoString startLayout, KoDbDatabase* database)
        : mJig(jig), mStartLayout(std::move(startLayout)), mDatabase(database) {
        if (mJig != nullptr)
            mJig->hideTransients();
    }
    ~ReselectionFrame() {
        // The layout goes back first and the transients come last, so they are shown again in the
        // layout they were hidden in.
        restoreLayout();
        if (mSelectingEnds)
            mSelectingEnds();
        if (mJig != nullptr)
            mJig->showTransients();
    }
    ReselectionFrame(const ReselectionFrame&) = delete;
    ReselectionFrame& operator=(const ReselectionFrame&) = delete;

    // The Model layout is current.
    void switched() { mSwitched = true; }
    // What puts the editor's selecting state and the ribbon back.
    void selecting(std::function<void()> ends) { mSelectingEnds = std::move(ends); }
    // The start layout current again; false when it cannot be.
    bool restoreLayout() {
        if (!mSwitched)
            return true;
        // Cleared before the attempt, so a restore that fails is not tried again by the
        // destructor, and one that succeeded is not repeated.
        mSwitched = false;
        KoDbLayoutManager* layouts = kodbLayoutManager();
        return layouts != nullptr &&
               layouts->setCurrentLayout(mStartLayout.kwsz(), mDatabase) == Vorn::eOk;
    }

private:
    // Not owned; the jig must live at least as long as the frame.
    KoCvViewPlaceJig* mJig;
    KoString mStartLayout;
    KoDbDatabase* mDatabase;
    bool mSwitched = false;
    std::function<void()> mSelectingEnds;
};

} // namespace

// Runs a reselection from start to end: go to the Model layout, zoom to the bodies, prompt, come
// back, then apply. Nothing is applied to the view until the prompt has succeeded and the start
// layout is current again.
Vorn::PromptStatus KoCvViewCommonCmd::onSelectionCmd(bool creating) {
    if (!mViewRep)
        return Vorn::eFailed;
    KoCvViewRequestContext* context = mViewRep->viewRequestContext();
    KoDbViewRepInfo* info = context != nullptr ? context->viewRepInfo() : nullptr;
    if (info == nullptr || info->sourceType() != KoDbViewRep::kModelSpace ||
        info->viewType() == KoDbViewRep::kProjectedView) {
        // A view that cannot choose bodies gets a message and a normal status, so the options
        // prompt that called this carries on.
        KoCvMessage::echo(creating ? kSelectNotForBodies : kEditNotForBodies);
        return Vorn::eNormal;
    }
    KoDbDatabase* database = workingDatabase();
    KoDbLayoutManager* layouts = kodbLayoutManager();
    if (layouts == nullptr)
        return Vorn::eFailed;
    const KoCvLayoutHelper helper(database);
    KoString startLayout;
    // Read before any switch, since this is the name the frame returns to.
    layouts->getActiveLayoutName(startLayout, true, database);
    const KoCvLayoutHelper::Layout* model = helper.modelLayout();

    ReselectionFrame frame(mPlaceJig.get(), startLayout, database);
    if (model == nullptr)
        return Vorn::eFailed;
    const KoString active = startLayout;
    // If the Model layout is already current, nothing is switched and the frame has no layout to
    // restore.
    if (!layoutNamesEqual(active, model->name)) {
        if (layouts->setCurrentLayout(model->name.kwsz(), database) != Vorn::eOk)
            return Vorn::eFailed;
        frame.switched();
    }
    // The capture stores the selecting state before it is set to true below; taken later, it would
    // put back the wrong value.
    frame.selecting([this, previous = isSelectingBodies()] {
        setSelectingBodies(previous);
        koedUpdateDataItems(true);
    });
    setSelectingBodies(true);
    koedUpdateDataItems(true);
    KoDbExtents allBodies;
    allBodies.reset();
    KoDbViewRepUtil::getSolidsExtents(database, false, KoDbObjectIdArray(), allBodies);
    // Has to follow the switch, because zoomTo does nothing outside the Model layout.
    zoomTo(allBodies, 1.0);

    bool partial = false;
    KoDbObjectIdArray bodyIds;
    info->getPartialMSView(partial, bodyIds);
    const Vorn::PromptStatus status = selectMSModels(false, partial, bodyIds);

    // Taken after the prompt, so this lock is not held while the user picks. If it fails, the
    // frame's destructor still restores the layout.
    const KoCvDocLock lock(document());
    if (!lock.isLocked())
        return Vorn::eFailed;
    // Restored explicitly, ahead of the destructor, so that a failure can be returned and the
    // changes below run in the start layout. The prompt's status is looked at after this, so a
    // cancel comes back too.
    if (!frame.restoreLayout())
        return Vorn::eFailed;
    if (status != Vorn::eNormal)
        return status;
    KoCvAnnotationMonitorToggle::step();
    initSolidExtents(partial, bodyIds);
    // An edited view is not given a fresh camera here.
    if (mode() != kEditing)
        initModelSpaceCamera();
    setModelSpaceSelection(partial, bodyIds);
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->refreshViewStates();
    return Vorn::eNormal;
}

// Sizes the view from the box as it appears on screen, not from its world dimensions. Invalid
// extents are ignored.
void KoCvViewCommonCmd::zoomTo(const KoDbExtents& extents, double factor) {
    if (!extents.isValid() || !isValidExtents(extents) || !KoCorvaneUtil::isModelLayoutActive())
        return;
    const KoGePoint3d& low = extents.minPoint();
    const KoGePoint3d& high = extents.maxPoint();
    KoDbExtents display;
    display.reset();
    // Each bit of corner picks low or high on one axis: 5 has bits 1 and 4 set, giving high x, low
    // y and high z. All eight are needed because a rotated view can put any of them at the edge.
    for (int corner = 0; corner < 8; ++corner) {
        const KoGePoint3d world((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                                (corner & 4) ? high.z : low.z);
        KoGePoint3d shown;
        if (koedTrans(world, KOED_RT_WORLD, KOED_RT_DISPLAY, shown) == Vorn::eNormal)
            display.addPoint(shown);
    }
    if (!display.isValid())
        return;
    // The 1.1 leaves a margin: a height of 100 becomes 110 at factor 1 and 55 at factor 2. Factor
    // must not be zero.
    const double height = (display.maxPoint().y - display.minPoint().y) * 1.1 / factor;
    const double width = (display.maxPoint().x - display.minPoint().x) * 1.1 / factor;
    const KoGePoint3d centre((low.x + high.x) * 0.5, (low.y + high.y) * 0.5,
                             (low.z + high.z) * 0.5);
    // With the lowest bit clear, or the variable unreadable, koedSetView gets centre and size.
    // Otherwise just width and height are written to the graphics view, its centre is not touched
    // here, and the host is told of the change.
    if ((KoCv::readShortVariable(L"VIEWMODE").value_or(0) & 1) == 0) {
        koedSetView(centre, height, width);
    } else if (KoEdGraphicsView* view =
                   koedGraphicsView(KoCv::readShortVariable(L"CVPORT").value_or(0))) {
        view->width = width;
        view->height = height;
        if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
            host->currentViewChanged();
    }
    koedPostCommandPrompt();
}
