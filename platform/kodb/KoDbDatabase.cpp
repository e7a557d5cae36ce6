/*
 * Owns the objects of a drawing and gives each a handle by which everything else refers to it.
 * addKoDbObject is the way in: it stores the object in a slot, records the append for undo, marks
 * the drawing modified and tells the reactors. Lookups go through resident, which hides objects
 * whose append is undone but still returns erased ones. The special objects, such as the block
 * table and the current layout, are kept as handles and looked up when needed.
 */
#include "kodb/KoDbDatabase.h"

#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbLinetypeTableRecord.h"
#include "kodb/KoDbReactors.h"
#include "kodb/KoDbScaleList.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/testing.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoDbDatabase, L"KoRxObject")

const KoDbObjectId KoDbObjectId::kNull;

namespace {

template <class T>
T* residentAs(KoDbObject* object) {
    return object != nullptr && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}
} // namespace

KoDbDatabase::KoDbDatabase(bool buildDefault)
    : mUndo(std::make_unique<KoDbUndoHistory>(*this)),
      mTransactions(std::make_unique<KoDbTransactionManager>(*this)) {
    // The undo history must exist by now, because adding the default objects records into it.
    if (buildDefault) {
        buildDefaultDrawing();
    }
}

KoDbDatabase::~KoDbDatabase() {
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    // Otherwise the host services would keep a pointer to a destroyed database.
    if (services->workingDatabase() == this) {
        services->setWorkingDatabase(nullptr);
    }
}

KoDbObjectId KoDbDatabase::id(KoDbHandle handle) const {
    return handle.isNull() ? KoDbObjectId::kNull
                           : KoDbObjectId(const_cast<KoDbDatabase*>(this), handle);
}

// A handle with no resident object counts as erased, which covers an undone append. A null id does
// not.
bool KoDbObjectId::isErased() const {
    if (isNull()) {
        return false;
    }
    const KoDbObject* object = mDatabase->resident(mHandle);
    return object == nullptr || object->isErased();
}

KoRxClass* KoDbObjectId::objectClass() const {
    const KoDbObject* object = isNull() ? nullptr : mDatabase->resident(mHandle);
    return object == nullptr ? nullptr : object->isA();
}

KoDbObject* KoDbDatabase::resident(KoDbHandle handle) const {
    const auto it = mIndex.find(handle.value());
    return it == mIndex.end() || !it->second->appended ? nullptr : it->second->object.get();
}

// mIndex holds pointers to the entries of mObjects, so each entry must stay at its address for as
// long as it is indexed.
void KoDbDatabase::putSlot(std::uint64_t handle, Slot slot) {
    Slot& entered = mObjects[handle];
    entered = std::move(slot);
    mIndex[handle] = &entered;
}

void KoDbDatabase::clearSlots() {
    // The index goes first, so a lookup made while the objects are being destroyed finds nothing
    // rather than a dying slot.
    mIndex.clear();
    mObjects.clear();
}

// Takes ownership on success; on eRefused the caller keeps the object. The object is left open for
// write, so the caller has to close it.
Vorn::ErrorStatus KoDbDatabase::addKoDbObject(KoDbObjectId& newId, KoDbObject* object) {
    newId = KoDbObjectId::kNull;
    if (object == nullptr || object->mDatabase != nullptr) {
        return Vorn::eRefused;
    }
    KoDbHandle handle(mNextHandle++);
    // Database and handle are set before the undo record and the reactors, since both receive the
    // object and may ask for its id. newId is still null while the reactors run.
    object->mDatabase = this;
    object->mHandle = handle;
    object->mWriting = true;
    object->mNew = true;
    putSlot(handle.value(), Slot{std::unique_ptr<KoDbObject>(object), true});
    mUndo->recordAppended(*object);
    mDbmod = 1;
    notifyAppended(object);
    newId = id(handle);
    return Vorn::eOk;
}

// The stand-in makes no placeholder ids: create changes nothing.
KoDbObjectId KoDbDatabase::getKoDbObjectId(KoDbHandle handle, bool) {
    // Unlike resident, this also finds a slot whose append is undone, so the id returned may name
    // an object that isErased reports as erased.
    return mObjects.count(handle.value()) != 0 ? id(handle) : KoDbObjectId::kNull;
}

KoDbObjectIdArray KoDbDatabase::objectIds() const {
    // Sized at once: the array's fixed growth step would copy it over and over.
    KoDbObjectIdArray ids(static_cast<int>(mObjects.size()));
    for (const auto& [handle, slot] : mObjects) {
        if (slot.appended) {
            ids.append(id(KoDbHandle(handle)));
        }
    }
    return ids;
}

Vorn::ErrorStatus KoDbDatabase::getBlockTable(KoDbBlockTable*& table, KoDbOpenMode mode) {
    return kodbOpenObject(table, blockTableId(), mode);
}

KoDbObjectId KoDbDatabase::modelSpaceId() const {
    KoDbObjectId modelSpace;
    if (auto* table = residentAs<KoDbBlockTable>(resident(mBlockTable))) {
        table->getAt(kKoDbModelSpace, modelSpace);
    }
    return modelSpace;
}

// Goes from the current layout to the block it shows; null when no layout is found.
KoDbObjectId KoDbDatabase::currentSpaceId() const {
    auto* layout = residentAs<KoDbLayout>(resident(mCurrentLayout));
    return layout == nullptr ? KoDbObjectId::kNull : layout->getBlockTableRecordId();
}

// A current paper layout wins. With the model layout current, or none, the block named
// "*Paper_Space" is used.
KoDbObjectId KoDbDatabase::paperSpaceId() const {
    const KoDbObjectId current = currentSpaceId();
    if (!current.isNull() && current != modelSpaceId()) {
        return current;
    }
    KoDbObjectId paperSpace;
    if (auto* table = residentAs<KoDbBlockTable>(resident(mBlockTable))) {
        table->getAt(kKoDbPaperSpace, paperSpace);
    }
    return paperSpace;
}

// Marks the drawing modified even when the value stays the same.
void KoDbDatabase::setMeasurement(std::int16_t value) {
    mMeasurement = value;
    mDbmod = 1;
}

void KoDbDatabase::setInsunits(KoDbUnits units) {
    mInsunits = units;
    mDbmod = 1;
}

// The pointer leads into the stored map: setStoredData under the same name changes the bytes
// behind it, and removeStoredData ends its life.
const std::vector<std::uint8_t>* KoDbDatabase::storedData(const std::wstring& name) const {
    auto it = mStoredData.find(name);
    return it == mStoredData.end() ? nullptr : &it->second;
}

void KoDbDatabase::setStoredData(const std::wstring& name, std::vector<std::uint8_t> bytes) {
    mStoredData[name] = std::move(bytes);
    mDbmod = 1;
}

void KoDbDatabase::removeStoredData(const std::wstring& name) {
    // Removing a name that is not there leaves the modified flag alone.
    if (mStoredData.erase(name) != 0) {
        mDbmod = 1;
    }
}

std::vector<std::wstring> KoDbDatabase::storedDataNames() const {
    std::vector<std::wstring> names;
    for (const auto& entry : mStoredData) {
        names.push_back(entry.first);
    }
    return names;
}

bool KoDbDatabase::isUndoing() const {
    return mUndo->isUndoing();
}

// Adding a reactor twice succeeds but lists it once, so it is called once per event and one
// removeReactor is enough. The database does not own it.
Vorn::ErrorStatus KoDbDatabase::addReactor(KoDbDatabaseReactor* reactor) {
    if (reactor == nullptr || kotest::isDatabaseReactorRefused()) {
        return Vorn::eRefused;
    }
    if (std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end()) {
        mReactors.push_back(reactor);
    }
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbDatabase::removeReactor(KoDbDatabaseReactor* reactor) {
    return std::erase(mReactors, reactor) != 0 ? Vorn::eOk : Vorn::eInvalidId;
}

Vorn::ErrorStatus KoDbDatabase::saveAs(const std::wstring& path) {
    return KoDbDwgFile::save(*this, path);
}

Vorn::ErrorStatus KoDbDatabase::readDwgFile(const std::wstring& path) {
    return KoDbDwgFile::load(*this, path);
}

// Like the other notify functions, this walks a copy of the list, so a reactor may add or remove
// reactors during the call. One removed by an earlier reactor is still called in that round and
// must stay alive until it ends.
void KoDbDatabase::notifyAppended(KoDbObject* object) {
    for (KoDbDatabaseReactor* reactor : std::vector(mReactors)) {
        reactor->objectAppended(this, object);
    }
}

void KoDbDatabase::notifyModified(KoDbObject* object) {
    for (KoDbDatabaseReactor* reactor : std::vector(mReactors)) {
        reactor->objectModified(this, object);
    }
}

void KoDbDatabase::notifyErased(KoDbObject* object, bool erased) {
    for (KoDbDatabaseReactor* reactor : std::vector(mReactors)) {
        reactor->objectErased(this, object, erased);
    }
}

void KoDbDatabase::notifyUnAppended(KoDbObject* object, bool unAppended) {
    for (KoDbDatabaseReactor* reactor : std::vector(mReactors)) {
        if (unAppended) {
            reactor->objectUnAppended(this, object);
        } else {
            reactor->objectReAppended(this, object);
        }
    }
}

// The table and the dictionaries are made before the spaces, which need to be entered in them.
// Each object stays open for write after addKoDbObject until its close, so the table and the
// layout dictionary are closed only after the loop.
void KoDbDatabase::buildDefaultDrawing() {
    KoDbObjectId tableId;
    auto* table = new KoDbBlockTable;
    addKoDbObject(tableId, table);
    mBlockTable = tableId.handle();

    KoDbObjectId dictionaryId;
    auto* layouts = new KoDbDictionary;
    addKoDbObject(dictionaryId, layouts);
    mLayoutDictionary = dictionaryId.handle();
    // dictionaryId is reused here, which is why the layout dictionary's handle was saved first.
    auto* named = new KoDbDictionary;
    addKoDbObject(dictionaryId, named);
    mNamedObjects = dictionaryId.handle();
    named->close();

    struct Space {
        const wchar_t* block;
        const wchar_t* layout;
    };
    for (const Space& space :
         {Space{kKoDbModelSpace, kKoDbModelLayoutName}, Space{kKoDbPaperSpace, L"Layout1"}}) {
        KoDbObjectId blockId;
        auto* block = new KoDbBlockTableRecord;
        addKoDbObject(blockId, block);
        // The name must be set before the table's add, which refuses an unnamed record. The block
        // is already in the database, so add only sets its owner and enters its name.
        block->setName(space.block);
        table->add(blockId, block);
        KoDbObjectId layoutId;
        auto* layout = new KoDbLayout;
        addKoDbObject(layoutId, layout);
        layout->setLayoutName(space.layout);
        layout->setBlockTableRecordId(blockId);
        // Read before setAt enters this layout, so the model layout gets 0 and "Layout1" gets 1.
        layout->setTabOrder(layouts->numEntries());
        layouts->setAt(space.layout, layout, layoutId);
        block->setLayoutId(layoutId);
        mCurrentLayout = layoutId.handle();
        layout->close();
        block->close();
    }
    layouts->close();
    table->close();
    // The scales and linetypes are added before the history is cleared, so they cannot be undone
    // out of a new drawing.
    KoDbScaleList::setEntries(this, KoDbScaleList::defaultEntries());
    KoDbLinetypeTableRecord::addDefaults(this);
    // A new drawing starts unmodified and without history.
    mUndo->clear();
    // Each object added above set this to 1, so it has to be reset last.
    mDbmod = 0;
}
