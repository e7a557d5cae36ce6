#pragma once
// A host drawing database: the objects it holds by handle, its block table
// with "*Model_Space" and the layouts' paper-space blocks, the layout and
// named-objects dictionaries, its header values (measurement, INSUNITS,
// modification state), the stored data kept inside the drawing, its
// transaction manager and undo history, and its reactors.

#include "kodb/KoDbGlobals.h"
#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class KoDbBlockTable;
class KoDbDatabaseReactor;
class KoDbObject;
class KoDbTransactionManager;
class KoDbUndoHistory;
enum class KoDbOpenMode : int;

// Drawing units of the INSUNITS header value the module converts from.
enum class KoDbUnits : std::int16_t {
    kUnitless = 0,
    kInches = 1,
    kFeet = 2,
    kMillimeters = 4,
    kCentimeters = 5,
    kMeters = 6,
};

class KoDbDatabase : public KoRxObject {
public:
    // A new drawing: block table with "*Model_Space" and "*Paper_Space", the
    // "Model" layout and "Layout1", which is current. Without the default
    // drawing the database is empty (a drawing file is read into it).
    explicit KoDbDatabase(bool buildDefaultDrawing = true);
    ~KoDbDatabase() override;
    KoDbDatabase(const KoDbDatabase&) = delete;
    KoDbDatabase& operator=(const KoDbDatabase&) = delete;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::wstring& fileName() const { return mFileName; }
    // The layer new entities go on (null: none); kept in memory only.
    const KoDbObjectId& clayer() const { return mClayer; }
    void setClayer(const KoDbObjectId& layer) { mClayer = layer; }
    void setFileName(std::wstring fileName) { mFileName = std::move(fileName); }

    // Takes ownership of a new object: gives it the next handle, owner none,
    // and leaves it open for write. eRefused for null or an object already
    // resident in a database.
    Vorn::ErrorStatus addKoDbObject(KoDbObjectId& id, KoDbObject* object);
    // The id of a handle; null when nothing has that handle and create is false.
    KoDbObjectId getKoDbObjectId(KoDbHandle handle, bool create = false);
    // Every appended object's id, in handle order.
    KoDbObjectIdArray objectIds() const;
    // Calls visit with every appended object, in handle order (it must not
    // add objects); a walk that looks nothing up.
    template <class Visit>
    void forEachObject(Visit visit) const {
        for (const auto& entry : mObjects) {
            if (entry.second.appended)
                visit(*entry.second.object);
        }
    }

    KoDbObjectId blockTableId() const { return id(mBlockTable); }
    Vorn::ErrorStatus getBlockTable(KoDbBlockTable*& table, KoDbOpenMode mode);
    KoDbObjectId modelSpaceId() const;
    KoDbObjectId layoutDictionaryId() const { return id(mLayoutDictionary); }
    KoDbObjectId namedObjectsDictionaryId() const { return id(mNamedObjects); }
    // The current layout and its block (the model space when "Model" is current).
    KoDbObjectId currentLayoutId() const { return id(mCurrentLayout); }
    KoDbObjectId currentSpaceId() const;
    // The paper-space block: the current layout's while a paper layout is
    // current, else the block "*Paper_Space".
    KoDbObjectId paperSpaceId() const;

    // The "Continuous" linetype; null for a drawing without one.
    KoDbObjectId continuousLinetype() const;

    // 1 metric, 0 imperial.
    std::int16_t measurement() const { return mMeasurement; }
    void setMeasurement(std::int16_t value);
    KoDbUnits insunits() const { return mInsunits; }
    void setInsunits(KoDbUnits units);

    // 0 unmodified since the last save or load, else a change happened.
    int dbmod() const { return mDbmod; }
    void setDbmod(int value) { mDbmod = value; }

    // Stored data inside the drawing, by name; saved with the drawing.
    const std::vector<std::uint8_t>* storedData(const std::wstring& name) const;
    void setStoredData(const std::wstring& name, std::vector<std::uint8_t> bytes);
    void removeStoredData(const std::wstring& name);
    std::vector<std::wstring> storedDataNames() const;

    KoDbTransactionManager* transactionManager() { return mTransactions.get(); }
    KoDbUndoHistory& undoHistory() { return *mUndo; }
    bool isUndoing() const;

    // Adding a reactor twice keeps one entry; eRefused when a test makes it fail.
    Vorn::ErrorStatus addReactor(KoDbDatabaseReactor* reactor);
    Vorn::ErrorStatus removeReactor(KoDbDatabaseReactor* reactor);
    const std::vector<KoDbDatabaseReactor*>& reactors() const { return mReactors; }

    // Writes the drawing file (format in KoDbDwgFile.h) and marks the drawing
    // unmodified. eRefused for an empty name; eGeneralFailure when the file
    // could not be written (an older file of that name is left as it was).
    Vorn::ErrorStatus saveAs(const std::wstring& path);
    // Reads a drawing file in place of this database's content. eOpenFailed
    // for a file that cannot be read or is damaged; then nothing changes.
    Vorn::ErrorStatus readDwgFile(const std::wstring& path);

    KoDbGlobals& globals() { return mGlobals; }

private:
    friend class KoDbObject;
    friend class KoDbObjectId;
    friend class KoDbUndoHistory;
    friend class KoDbDwgFile;
    friend class KoDbLayoutManager;
    friend class KoDbBlockTableRecord;
    friend Vorn::ErrorStatus kodbOpenKoDbObject(KoDbObject*&, const KoDbObjectId&, KoDbOpenMode,
                                                bool);

    struct Slot {
        std::unique_ptr<KoDbObject> object;
        bool appended = true;
    };

    KoDbObjectId id(KoDbHandle handle) const;
    KoDbObject* resident(KoDbHandle handle) const;
    // Enters a slot under its handle, in the ordered table and the index.
    void putSlot(std::uint64_t handle, Slot slot);
    void clearSlots();
    void buildDefaultDrawing();
    void notifyAppended(KoDbObject* object);
    void notifyModified(KoDbObject* object);
    void notifyErased(KoDbObject* object, bool erased);
    void notifyUnAppended(KoDbObject* object, bool unAppended);

    std::wstring mFileName;
    KoDbObjectId mClayer;
    KoDbGlobals mGlobals;
    std::map<std::uint64_t, Slot> mObjects;
    // The same slots by hash: every open looks its object up.
    std::unordered_map<std::uint64_t, Slot*> mIndex;
    std::uint64_t mNextHandle = 1;
    KoDbHandle mBlockTable;
    KoDbHandle mLayoutDictionary;
    KoDbHandle mNamedObjects;
    KoDbHandle mCurrentLayout;
    std::int16_t mMeasurement = 1;
    KoDbUnits mInsunits = KoDbUnits::kMillimeters;
    int mDbmod = 0;
    std::map<std::wstring, std::vector<std::uint8_t>> mStoredData;
    std::unique_ptr<KoDbUndoHistory> mUndo;
    std::unique_ptr<KoDbTransactionManager> mTransactions;
    std::vector<KoDbDatabaseReactor*> mReactors;
};
