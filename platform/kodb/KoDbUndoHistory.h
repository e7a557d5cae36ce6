#pragma once
// The undo history of a database. Changes are recorded in nested levels
// (open host transactions and undo groups); the outermost level's changes
// become one undo entry when it ends. A change made outside every level
// becomes its own entry when the object is closed. Undo restores the prior
// states of an entry's objects (un-appending new ones) and replays its
// partial-undo records; redo reverses that.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbObject;

class KoDbUndoHistory {
public:
    explicit KoDbUndoHistory(KoDbDatabase& database);
    ~KoDbUndoHistory();
    KoDbUndoHistory(const KoDbUndoHistory&) = delete;
    KoDbUndoHistory& operator=(const KoDbUndoHistory&) = delete;

    // A new recording level; the name names the entry when it is outermost.
    void beginLevel(const std::wstring& name);
    // Ends the innermost level: its changes join the enclosing level, or
    // become one entry. eRefused when no level is open.
    Vorn::ErrorStatus endLevel();
    // Ends the innermost level by restoring what it changed; its partial-undo
    // records are dropped. eRefused when no level is open.
    Vorn::ErrorStatus abortLevel();
    int openLevels() const { return static_cast<int>(mLevels.size()); }

    bool canUndo() const { return !mUndo.empty(); }
    bool canRedo() const { return !mRedo.empty(); }
    std::size_t undoEntryCount() const { return mUndo.size(); }
    std::size_t redoEntryCount() const { return mRedo.size(); }
    // eRefused when there is nothing to undo or redo, or a level is open.
    Vorn::ErrorStatus undo();
    Vorn::ErrorStatus redo();
    bool isUndoing() const { return mReplaying; }
    // Forgets every entry (a drawing read from a file starts without history).
    void clear();

    // Called by objects: the prior state before the first change in the
    // current level, a newly appended object, a partial-undo record, and the
    // end of a write open (which closes a change made outside every level).
    void recordPriorState(KoDbObject& object);
    void recordAppended(KoDbObject& object);
    void recordPartialUndo(KoDbObject& object, std::vector<std::uint8_t> data);
    void objectClosed(KoDbObject& object);

private:
    struct Record {
        enum Kind { kState, kPartial };
        Kind kind = kState;
        KoDbHandle handle;
        // kState: whether the object was appended, and its erase flag, owner
        // and fields then. kPartial: the object's own data.
        bool appended = true;
        bool erased = false;
        KoDbHandle owner;
        std::vector<std::uint8_t> bytes;
    };
    struct Entry {
        std::uint64_t number = 0;
        std::wstring name;
        std::vector<Record> records;
    };
    struct Level;

    Level& levelFor(KoDbObject& object);
    void commitEntry(Entry entry);
    Entry replay(Entry entry, bool undoing);

    KoDbDatabase& mDatabase;
    std::vector<std::unique_ptr<Level>> mLevels;
    std::unique_ptr<Level> mLooseLevel; // a change outside every level
    std::vector<Entry> mUndo;
    std::vector<Entry> mRedo;
    std::uint64_t mNextEntryNumber = 1;
    bool mReplaying = false;
};
