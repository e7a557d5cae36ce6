#pragma once
// A database-resident object: found by id and handle, opened for read or
// write, closed, erased and un-erased, owned by another object. Its fields go
// through dwgOutFields / dwgInFields, which serve both the drawing file and
// the undo history: the first change of an object opened for write
// (assertWriteEnabled) records its prior state for undo.

#include "kodb/KoDbObjectId.h"
#include "kodb/KoGiDrawable.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbDwgFiler;

enum class KoDbOpenMode : int { kForRead = 0, kForWrite = 1 };

// What an undone or redone entry of the undo history was.
struct KoDbUndoContext {
    bool undoing = true; // false: redo
    std::uint64_t entryNumber = 0;
    std::wstring entryName;
};

class KoDbObject : public KoGiDrawable {
public:
    KoDbObject();
    ~KoDbObject() override;
    KoDbObject(const KoDbObject&) = delete;
    KoDbObject& operator=(const KoDbObject&) = delete;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId objectId() const;
    KoDbHandle handle() const { return mHandle; }
    // Null until the object is added to a database.
    KoDbDatabase* database() const { return mDatabase; }
    KoDbObjectId ownerId() const;
    Vorn::ErrorStatus setOwnerId(const KoDbObjectId& owner);

    bool isReadEnabled() const { return mReaders > 0 || mWriting; }
    bool isWriteEnabled() const { return mWriting; }
    bool isErased() const { return mErased; }
    // Appended and not yet closed for the first time.
    bool isNewObject() const { return mNew; }
    // The database is undoing or redoing.
    bool isUndoing() const;

    // Needs the object open for write; eOk, or eRefused when it is not.
    Vorn::ErrorStatus erase(bool erasing = true);
    Vorn::ErrorStatus upgradeOpen();
    Vorn::ErrorStatus downgradeOpen();
    // Ends one open. eRefused when the object is not open.
    Vorn::ErrorStatus close();

    // Announces a change: records the prior state for undo (autoUndo) and
    // marks the object and the drawing modified (recordModified). eRefused
    // when the object is not open for write.
    Vorn::ErrorStatus assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    // Runs the assignment when the object can be opened for write (with its
    // undo record taken first) and answers that status.
    template <class Assign>
    Vorn::ErrorStatus modify(Assign&& assign) {
        const Vorn::ErrorStatus status = assertWriteEnabled();
        if (status == Vorn::eOk)
            assign();
        return status;
    }

    // Fields of the class; the base has none. A reader answers eOk only when
    // the filer still reads cleanly.
    virtual void dwgOutFields(KoDbDwgFiler& filer) const;
    virtual Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer);
    // An entry recorded with addPartialUndo is undone or redone.
    virtual void applyPartialUndo(const std::vector<std::uint8_t>& data,
                                  const KoDbUndoContext& context);

protected:
    // One entry of the undo history that replays through applyPartialUndo
    // instead of restoring the fields. Needs the object open for write.
    Vorn::ErrorStatus addPartialUndo(std::vector<std::uint8_t> data);

private:
    friend class KoDbDatabase;
    friend class KoDbUndoHistory;
    friend class KoDbDwgFile;
    friend Vorn::ErrorStatus kodbOpenKoDbObject(KoDbObject*&, const KoDbObjectId&, KoDbOpenMode,
                                                bool);

    KoDbDatabase* mDatabase = nullptr;
    KoDbHandle mHandle;
    KoDbHandle mOwner;
    bool mErased = false;
    bool mNew = false;
    bool mWriting = false;
    bool mModified = false;
    int mReaders = 0;
};

// Opens the object of an id. eInvalidId for a null id or one that names
// nothing; eOpenFailed when it is erased (unless openErased), already open for
// write, open for read when write is asked, or refused by a test.
Vorn::ErrorStatus kodbOpenKoDbObject(KoDbObject*& object, const KoDbObjectId& id, KoDbOpenMode mode,
                                     bool openErased = false);

// The same for a class: eOpenFailed when the object is not of that class.
template <class T>
Vorn::ErrorStatus kodbOpenObject(T*& object, const KoDbObjectId& id, KoDbOpenMode mode,
                                 bool openErased = false) {
    object = nullptr;
    KoDbObject* opened = nullptr;
    Vorn::ErrorStatus status = kodbOpenKoDbObject(opened, id, mode, openErased);
    if (status != Vorn::eOk) {
        return status;
    }
    if (!opened->isKindOf(T::desc())) {
        opened->close();
        return Vorn::eOpenFailed;
    }
    object = static_cast<T*>(opened);
    return Vorn::eOk;
}
