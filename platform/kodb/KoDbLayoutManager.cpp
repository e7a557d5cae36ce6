/*
 * Creates, renames, deletes and switches the layouts of a database and tells the registered
 * reactors. An operation first resolves its database, then finds the layout by name in the layout
 * dictionary, opens what it needs, makes the change and notifies last. A layout is tied together
 * by its dictionary entry, its own name, its block and its tab order, and these have to change
 * together. One static state holds the single manager and the switches that make it fail on
 * request.
 */
#include "kodb/KoDbLayoutManager.h"

#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kodb/testing.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoDbLayoutManagerReactor, L"KoRxObject")

namespace {

// The manager shares this struct with the switches that the kotest functions set.
struct LayoutState {
    KoDbLayoutManager manager;
    bool missing = false;
    bool createFails = false;
    bool switchFails = false;
};

// A function-local static is built on first use, so static initialisers in other files can call
// this too.
LayoutState& state() {
    static LayoutState layouts;
    return layouts;
}

// Can still answer null, when no working database is set; callers test for that.
KoDbDatabase* resolve(KoDbDatabase* database) {
    return database != nullptr ? database : kodbHostApplicationServices()->workingDatabase();
}

struct LayoutInfo {
    KoDbObjectId id;
    std::wstring name;
    KoDbObjectId blockId;
    int tabOrder = 0;
};

// The layouts of the dictionary in tab order.
std::vector<LayoutInfo> layoutsOf(KoDbDatabase& database) {
    // Holds copied values, not open layouts, so callers can walk the list while they open, change
    // or erase the layouts themselves.
    std::vector<LayoutInfo> layouts;
    KoDbObjectPointer<KoDbDictionary> dictionary(database.layoutDictionaryId(),
                                                 KoDbOpenMode::kForRead);
    if (dictionary.openStatus() != Vorn::eOk) {
        return layouts;
    }
    for (const auto& [name, id] : dictionary->entries()) {
        // A layout that cannot be opened is left out, and so is missing from countLayouts as well.
        KoDbObjectPointer<KoDbLayout> layout(id, KoDbOpenMode::kForRead);
        if (layout.openStatus() == Vorn::eOk) {
            layouts.push_back({id, name, layout->getBlockTableRecordId(), layout->getTabOrder()});
        }
    }
    std::sort(layouts.begin(), layouts.end(),
              [](const LayoutInfo& a, const LayoutInfo& b) { return a.tabOrder < b.tabOrder; });
    return layouts;
}

std::wstring freeBlockName(const KoDbBlockTable& table) {
    // Takes the first free number, so gaps are filled: with 0 and 2 in use the answer ends in 1.
    for (int n = 0;; ++n) {
        std::wstring name = std::wstring(kKoDbPaperSpace) + std::to_wstring(n);
        if (!table.has(name.c_str())) {
            return name;
        }
    }
}
} // namespace

// Empty bodies let a reactor override just the events it wants.
void KoDbLayoutManagerReactor::layoutCreated(const wchar_t*, const KoDbObjectId&) {}
void KoDbLayoutManagerReactor::layoutRemoved(const wchar_t*, const KoDbObjectId&) {}
void KoDbLayoutManagerReactor::layoutSwitched(const wchar_t*, const KoDbObjectId&) {}

void KoDbLayoutManager::addReactor(KoDbLayoutManagerReactor* reactor) {
    // A reactor listed twice would be told twice of each event. The list holds bare pointers and
    // owns nothing, so a reactor must be removed before it is destroyed.
    if (reactor != nullptr &&
        std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end()) {
        mReactors.push_back(reactor);
    }
}

void KoDbLayoutManager::removeReactor(KoDbLayoutManagerReactor* reactor) {
    std::erase(mReactors, reactor);
}

template <class Notify>
void KoDbLayoutManager::notify(Notify notifyOne) {
    // Walks a copy of the list, because a reactor may add or remove reactors while it is being
    // told. One added during the round waits for the next event; one removed during the round is
    // still called if its turn had not come, so it must stay alive until the round ends.
    for (KoDbLayoutManagerReactor* reactor : std::vector(mReactors)) {
        notifyOne(*reactor);
    }
}

Vorn::ErrorStatus KoDbLayoutManager::createLayout(const wchar_t* name, KoDbObjectId& layoutId,
                                                  KoDbObjectId& blockId, KoDbDatabase* database) {
    // Cleared first, so that a refused call leaves null ids and not the caller's old ones.
    layoutId = blockId = KoDbObjectId::kNull;
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return Vorn::eNullDatabase;
    }
    if (state().createFails || !kodbSNValid(name, 0) || !findLayoutNamed(name, db).isNull()) {
        return Vorn::eRefused;
    }
    // One past the highest position, not the number of layouts: orders 0, 1, 2 give 3, and so do 0
    // and 2, where a count would give the taken 2.
    int tabOrder = 0;
    for (const LayoutInfo& info : layoutsOf(*db)) {
        tabOrder = std::max(tabOrder, info.tabOrder + 1);
    }
    // Both containers are opened before anything is created, so a failed open leaves the drawing
    // unchanged.
    KoDbObjectPointer<KoDbDictionary> dictionary(db->layoutDictionaryId(), KoDbOpenMode::kForWrite);
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDbOpenMode::kForWrite);
    if (dictionary.openStatus() != Vorn::eOk) {
        return dictionary.openStatus();
    }
    if (table.openStatus() != Vorn::eOk) {
        return table.openStatus();
    }
    auto* block = new KoDbBlockTableRecord;
    // The block joins the database first, since the table entry and the layout both need its id.
    db->addKoDbObject(blockId, block);
    block->setName(freeBlockName(*table.object()).c_str());
    table->add(blockId, block);
    auto* layout = new KoDbLayout;
    db->addKoDbObject(layoutId, layout);
    layout->setLayoutName(name);
    // Layout and block refer to each other: this link leads to the block, and setLayoutId below
    // leads back.
    layout->setBlockTableRecordId(blockId);
    layout->setTabOrder(tabOrder);
    dictionary->setAt(name, layout, layoutId);
    block->setLayoutId(layoutId);
    // Closed before the reactors hear of them, as a reactor receives the id and may want to open
    // the layout.
    layout->close();
    block->close();
    notify([&](KoDbLayoutManagerReactor& r) { r.layoutCreated(name, layoutId); });
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbLayoutManager::renameLayout(const wchar_t* oldName, const wchar_t* newName,
                                                  KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return Vorn::eNullDatabase;
    }
    KoDbObjectId id = findLayoutNamed(oldName, db);
    if (id.isNull()) {
        return Vorn::eInvalidId;
    }
    KoDbObjectId taken = findLayoutNamed(newName, db);
    // A name held by this same layout is not taken. Lookup ignores case, so "plan" can become
    // "PLAN".
    if (!kodbSNValid(newName, 0) || (!taken.isNull() && taken != id)) {
        return Vorn::eRefused;
    }
    KoDbObjectPointer<KoDbLayout> layout(id, KoDbOpenMode::kForWrite);
    KoDbObjectPointer<KoDbDictionary> dictionary(db->layoutDictionaryId(), KoDbOpenMode::kForWrite);
    if (layout.openStatus() != Vorn::eOk || dictionary.openStatus() != Vorn::eOk) {
        return Vorn::eOpenFailed;
    }
    if (layout->modelType()) {
        return Vorn::eRefused;
    }
    // The name is kept twice, and both copies must change: findLayoutNamed searches the
    // dictionary's keys, while getActiveLayoutName reads the layout.
    layout->setLayoutName(newName);
    return dictionary->setName(oldName, newName);
}

Vorn::ErrorStatus KoDbLayoutManager::deleteLayout(const wchar_t* name, KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return Vorn::eNullDatabase;
    }
    std::vector<LayoutInfo> layouts = layoutsOf(*db);
    // Compares ids, leaving the caseless name comparison to the dictionary. An unknown name gives
    // a null id, which matches no entry.
    auto doomed = std::find_if(layouts.begin(), layouts.end(), [&](const LayoutInfo& info) {
        return info.id == findLayoutNamed(name, db);
    });
    if (doomed == layouts.end()) {
        return Vorn::eInvalidId;
    }
    // Two entries are the model layout and a single paper layout, which has to stay.
    if (doomed->tabOrder == 0 || layouts.size() <= 2) {
        return Vorn::eRefused;
    }
    LayoutInfo removed = *doomed;
    // Switches away while the old layout still exists, since setCurrentLayout reads its name for
    // the listener. The right-hand neighbour is preferred: with tabs 0 to 3, deleting 1 leads to
    // 2, and deleting 3 leads back to 2.
    if (db->currentLayoutId() == removed.id) {
        auto next = doomed + 1 != layouts.end() ? doomed + 1 : doomed - 1;
        setCurrentLayout(next->name.c_str(), db);
    }
    {
        // All three are opened before any is changed, so a failed open erases nothing. The block
        // scope ends their use before the renumbering and the reactors.
        KoDbObjectPointer<KoDbDictionary> dictionary(db->layoutDictionaryId(),
                                                     KoDbOpenMode::kForWrite);
        KoDbObjectPointer<KoDbLayout> layout(removed.id, KoDbOpenMode::kForWrite);
        KoDbObjectPointer<KoDbBlockTableRecord> block(removed.blockId, KoDbOpenMode::kForWrite);
        if (dictionary.openStatus() != Vorn::eOk || layout.openStatus() != Vorn::eOk ||
            block.openStatus() != Vorn::eOk) {
            return Vorn::eOpenFailed;
        }
        dictionary->remove(removed.name.c_str());
        layout->erase();
        block->erase();
    }
    // Closes the gap in the tab order: after deleting 1 from 0, 1, 2, 3 the layouts at 2 and 3
    // move to 1 and 2. The deleted layout is still in this list, but its order is not above
    // itself, so it is skipped.
    for (const LayoutInfo& info : layouts) {
        if (info.tabOrder > removed.tabOrder) {
            KoDbObjectPointer<KoDbLayout> layout(info.id, KoDbOpenMode::kForWrite);
            if (layout.openStatus() == Vorn::eOk) {
                layout->setTabOrder(info.tabOrder - 1);
            }
        }
    }
    notify([&](KoDbLayoutManagerReactor& r) { r.layoutRemoved(removed.name.c_str(), removed.id); });
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbLayoutManager::setCurrentLayout(const wchar_t* name, KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return Vorn::eNullDatabase;
    }
    KoDbObjectId id = findLayoutNamed(name, db);
    if (id.isNull()) {
        return Vorn::eInvalidId;
    }
    // Nothing changes, so neither listener nor reactors are told. This comes before the
    // switchFails test, so choosing the current layout succeeds even then.
    if (db->currentLayoutId() == id) {
        return Vorn::eOk;
    }
    if (state().switchFails) {
        return Vorn::eRefused;
    }
    // Copied out here so that the layout's pointer is out of scope before the listener and the
    // reactors run.
    KoString layoutName;
    KoDbObjectId blockId;
    bool model = false;
    {
        KoDbObjectPointer<KoDbLayout> layout(id, KoDbOpenMode::kForRead);
        if (layout.openStatus() != Vorn::eOk) {
            return layout.openStatus();
        }
        layout->getLayoutName(layoutName);
        blockId = layout->getBlockTableRecordId();
        model = layout->modelType();
    }
    // The listener and the two variables concern the working database only; for another one, just
    // its current layout changes and the reactors are told.
    const bool working = db == kodbHostApplicationServices()->workingDatabase();
    if (working && mSwitchListener) {
        KoString oldName;
        KoDbObjectPointer<KoDbLayout> old(db->currentLayoutId(), KoDbOpenMode::kForRead);
        if (old.openStatus() == Vorn::eOk) {
            old->getLayoutName(oldName);
        }
        mSwitchListener(oldName.kwsz(), layoutName.kwsz());
    }
    // Set after the listener, which must still find the old layout current, and before the
    // variables and reactors, which should find the new one.
    db->mCurrentLayout = id.handle();
    if (working) {
        if (KoRxVariable* tilemode = KoRxVariablesDictionary::get()->getVariable(L"TILEMODE")) {
            tilemode->setValue(KoRbValue::ofShort(model ? 1 : 0));
        }
        // The model layout's one viewport, or a layout's paper space.
        if (KoRxVariable* viewport = KoRxVariablesDictionary::get()->getVariable(L"CVPORT")) {
            viewport->setValue(KoRbValue::ofShort(model ? 2 : 1));
        }
    }
    notify([&](KoDbLayoutManagerReactor& r) { r.layoutSwitched(layoutName.kwsz(), blockId); });
    return Vorn::eOk;
}

KoDbObjectId KoDbLayoutManager::findLayoutNamed(const wchar_t* name, KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    // Stays null without a database or when the dictionary cannot be opened, so callers see the
    // same answer as for an unknown name.
    KoDbObjectId id;
    if (db != nullptr) {
        KoDbObjectPointer<KoDbDictionary> dictionary(db->layoutDictionaryId(),
                                                     KoDbOpenMode::kForRead);
        if (dictionary.openStatus() == Vorn::eOk) {
            dictionary->getAt(name, id);
        }
    }
    return id;
}

Vorn::ErrorStatus KoDbLayoutManager::getActiveLayoutName(KoString& name, bool allowModel,
                                                         KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return Vorn::eNullDatabase;
    }
    KoDbObjectPointer<KoDbLayout> layout(db->currentLayoutId(), KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk) {
        return layout.openStatus();
    }
    if (layout->modelType() && !allowModel) {
        return Vorn::eInvalidId;
    }
    return layout->getLayoutName(name);
}

KoDbObjectId KoDbLayoutManager::getActiveLayoutBTRId(KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    return db == nullptr ? KoDbObjectId::kNull : db->currentSpaceId();
}

int KoDbLayoutManager::countLayouts(KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    return db == nullptr ? 0 : static_cast<int>(layoutsOf(*db).size());
}

KoDbLayoutManager* kodbLayoutManager() {
    // Callers must test for null. The manager itself lives on with its reactors and is handed out
    // again once the switch is cleared.
    return state().missing ? nullptr : &state().manager;
}

KoString KoDbLayoutManager::proposedNewLayoutName(KoDbDatabase* database) {
    KoDbDatabase* db = resolve(database);
    if (db == nullptr) {
        return KoString();
    }
    // With Layout1 and Layout3 present this gives Layout2. The name is only proposed, not
    // reserved, so createLayout tests it again.
    for (int n = 1;; ++n) {
        const std::wstring name = L"Layout" + std::to_wstring(n);
        if (findLayoutNamed(name.c_str(), db).isNull()) {
            return KoString(name);
        }
    }
}

namespace kotest {
// These switches hold until they are set back, for every database. A forced creation failure
// answers eRefused, just as a taken name does.
void setLayoutManagerMissing(bool missing) {
    state().missing = missing;
}
void setLayoutCreationFails(bool fails) {
    state().createFails = fails;
}
void setLayoutSwitchFails(bool fails) {
    state().switchFails = fails;
}
} // namespace kotest
