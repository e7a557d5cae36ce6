/*
 * Collects the prior states of changed objects in levels, turns them into numbered undo entries,
 * and replays those entries backwards to undo or redo. Objects report through the record
 * functions, which pick the innermost level, or a loose level when none is open. Ending the
 * outermost level, or closing the last object of the loose one, commits an entry and drops the
 * redo entries. Undo and redo share replay(), which builds the opposite entry while it restores.
 * During a replay mReplaying turns the record functions off, so restoring is not itself recorded.
 */
#include "kodb/KoDbUndoHistory.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbObject.h"

#include <set>

struct KoDbUndoHistory::Level {
    std::wstring name;
    std::vector<Record> records;
    std::set<std::uint64_t> recorded; // objects whose prior state is kept
    std::set<std::uint64_t> open;     // loose level: objects not closed yet
};

namespace {
// Marks the history as replaying for the lifetime of the scope.
class ReplayScope {
public:
    // The destructor sets false rather than the earlier value, so replays must not nest; it also
    // runs when an exception leaves the replay.
    explicit ReplayScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ReplayScope() { mFlag = false; }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    bool& mFlag;
};
} // namespace

KoDbUndoHistory::KoDbUndoHistory(KoDbDatabase& database) : mDatabase(database) {}
KoDbUndoHistory::~KoDbUndoHistory() = default;

void KoDbUndoHistory::beginLevel(const std::wstring& name) {
    auto level = std::make_unique<Level>();
    level->name = name;
    mLevels.push_back(std::move(level));
}

Vorn::ErrorStatus KoDbUndoHistory::endLevel() {
    if (mLevels.empty()) {
        return Vorn::eRefused;
    }
    std::unique_ptr<Level> level = std::move(mLevels.back());
    mLevels.pop_back();
    if (mLevels.empty()) {
        commitEntry(Entry{0, level->name, std::move(level->records)});
        return Vorn::eOk;
    }
    Level& parent = *mLevels.back();
    // Merging keeps the oldest state per object. If the parent holds A as A0 and this level holds
    // A1 and B0, A1 is dropped and B0 moves up, so one undo brings back A0 and B0.
    for (Record& record : level->records) {
        // The enclosing level already holds an older state of the object.
        if (record.kind == Record::kState &&
            !parent.recorded.insert(record.handle.value()).second) {
            continue;
        }
        parent.records.push_back(std::move(record));
    }
    return Vorn::eOk;
}

// Rolls back through the same replay as undo but discards the reverse entry, so an aborted level
// cannot be redone. The undo and redo lists stay as they were, and enclosing levels keep their own
// older states.
Vorn::ErrorStatus KoDbUndoHistory::abortLevel() {
    if (mLevels.empty()) {
        return Vorn::eRefused;
    }
    std::unique_ptr<Level> level = std::move(mLevels.back());
    mLevels.pop_back();
    Entry rollback{0, level->name, {}};
    for (Record& record : level->records) {
        if (record.kind == Record::kState) {
            rollback.records.push_back(std::move(record));
        }
    }
    replay(std::move(rollback), true);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbUndoHistory::undo() {
    if (mUndo.empty() || !mLevels.empty()) {
        return Vorn::eRefused;
    }
    Entry entry = std::move(mUndo.back());
    mUndo.pop_back();
    // The reverse entry keeps the number and name of the original, so an entry is known by the
    // same number through undo and redo.
    mRedo.push_back(replay(std::move(entry), true));
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbUndoHistory::redo() {
    if (mRedo.empty() || !mLevels.empty()) {
        return Vorn::eRefused;
    }
    Entry entry = std::move(mRedo.back());
    mRedo.pop_back();
    mUndo.push_back(replay(std::move(entry), false));
    return Vorn::eOk;
}

// The entry counter is left running, so numbers given out before are not used again.
void KoDbUndoHistory::clear() {
    mLevels.clear();
    mLooseLevel.reset();
    mUndo.clear();
    mRedo.clear();
}

KoDbUndoHistory::Level& KoDbUndoHistory::levelFor(KoDbObject& object) {
    if (!mLevels.empty()) {
        return *mLevels.back();
    }
    if (!mLooseLevel) {
        mLooseLevel = std::make_unique<Level>();
    }
    // A write-enabled object holds the loose level open until its close is reported. This runs
    // even for an object already recorded, so one reopened while others are still open is waited
    // for again.
    if (object.isWriteEnabled()) {
        mLooseLevel->open.insert(object.handle().value());
    }
    return *mLooseLevel;
}

void KoDbUndoHistory::recordPriorState(KoDbObject& object) {
    if (mReplaying) {
        return;
    }
    Level& level = levelFor(object);
    // Only the first change in a level is kept; later ones would store states that undo must pass
    // over anyway.
    if (!level.recorded.insert(object.handle().value()).second) {
        return;
    }
    KoDbDwgFiler filer;
    object.dwgOutFields(filer);
    level.records.push_back(Record{Record::kState, object.handle(), true, object.mErased,
                                   object.mOwner, filer.takeBytes()});
}

void KoDbUndoHistory::recordAppended(KoDbObject& object) {
    if (mReplaying) {
        return;
    }
    Level& level = levelFor(object);
    // Marking the new object as recorded keeps its later changes in this level from adding states:
    // undo un-appends it whatever its fields are.
    level.recorded.insert(object.handle().value());
    level.records.push_back(Record{Record::kState, object.handle(), false, false, {}, {}});
}

void KoDbUndoHistory::recordPartialUndo(KoDbObject& object, std::vector<std::uint8_t> data) {
    if (mReplaying) {
        return;
    }
    // Partial records are not reduced to one per object, since each is a separate step that must
    // be replayed in its turn.
    levelFor(object).records.push_back(
        Record{Record::kPartial, object.handle(), true, false, {}, std::move(data)});
}

void KoDbUndoHistory::objectClosed(KoDbObject& object) {
    // With A and B both open, closing A leaves the level waiting and closing B commits both
    // changes as one entry. An object the loose level is not waiting for changes nothing here.
    if (!mLooseLevel || mLooseLevel->open.erase(object.handle().value()) == 0 ||
        !mLooseLevel->open.empty()) {
        return;
    }
    std::unique_ptr<Level> level = std::move(mLooseLevel);
    commitEntry(Entry{0, level->name, std::move(level->records)});
}

void KoDbUndoHistory::commitEntry(Entry entry) {
    // A level without changes makes no entry, uses no number and leaves the redo entries usable.
    if (entry.records.empty()) {
        return;
    }
    entry.number = mNextEntryNumber++;
    mUndo.push_back(std::move(entry));
    mRedo.clear();
}

// Restores the entry's records newest first and answers the entry that
// reverses it, whose records are then oldest first, as replay wants them.
KoDbUndoHistory::Entry KoDbUndoHistory::replay(Entry entry, bool undoing) {
    ReplayScope scope(mReplaying);
    Entry reverse{entry.number, entry.name, {}};
    KoDbUndoContext context{undoing, entry.number, entry.name};
    for (auto record = entry.records.rbegin(); record != entry.records.rend(); ++record) {
        // Records name objects by handle; one the database does not hold is skipped and gets no
        // reverse record.
        auto slot = mDatabase.mObjects.find(record->handle.value());
        if (slot == mDatabase.mObjects.end()) {
            continue;
        }
        KoDbObject& object = *slot->second.object;
        if (record->kind == Record::kPartial) {
            object.applyPartialUndo(record->bytes, context);
            reverse.records.push_back(*record);
            continue;
        }
        // The present state must be taken before anything is restored, or the reverse entry would
        // hold the restored values.
        Record now{Record::kState, record->handle, slot->second.appended,
                   object.mErased, object.mOwner,  {}};
        if (now.appended) {
            KoDbDwgFiler filer;
            object.dwgOutFields(filer);
            now.bytes = filer.takeBytes();
        }
        reverse.records.push_back(std::move(now));
        // Undoing an append keeps the object in the map and only clears its flag, so redo can find
        // it by handle and append it again.
        if (!record->appended) {
            slot->second.appended = false;
            mDatabase.notifyUnAppended(&object, true);
            continue;
        }
        if (!slot->second.appended) {
            slot->second.appended = true;
            mDatabase.notifyUnAppended(&object, false);
        }
        KoDbDwgFiler filer(record->bytes);
        object.dwgInFields(filer);
        object.mOwner = record->owner;
        // Erase listeners hear only of a real change of the flag, while the modified notice below
        // goes out for each restored state.
        if (object.mErased != record->erased) {
            object.mErased = record->erased;
            mDatabase.notifyErased(&object, record->erased);
        }
        mDatabase.notifyModified(&object);
    }
    mDatabase.setDbmod(1);
    return reverse;
}
