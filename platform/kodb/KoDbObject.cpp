/*
 * Carries out the open, change and close protocol that database objects share. kodbOpenKoDbObject
 * grants either one writer or a count of readers; assertWriteEnabled then hands the prior state to
 * the undo history and marks the object modified, and close turns that mark into a notice to the
 * database. A change must therefore be announced before the field is assigned, and each successful
 * open needs its own close.
 */
#include "kodb/KoDbObject.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/testing.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbObject, L"KoRxObject")

namespace {}

KoDbObject::KoDbObject() = default;
KoDbObject::~KoDbObject() = default;

KoDbObjectId KoDbObject::objectId() const {
    return mDatabase == nullptr ? KoDbObjectId::kNull : KoDbObjectId(mDatabase, mHandle);
}

KoDbObjectId KoDbObject::ownerId() const {
    return mDatabase == nullptr || mOwner.isNull() ? KoDbObjectId::kNull
                                                   : KoDbObjectId(mDatabase, mOwner);
}

Vorn::ErrorStatus KoDbObject::setOwnerId(const KoDbObjectId& owner) {
    // An id without a database passes this test, so a default id clears the owner.
    if (owner.database() != nullptr && owner.database() != mDatabase) {
        return Vorn::eRefused;
    }
    return modify([&] { mOwner = owner.handle(); });
}

bool KoDbObject::isUndoing() const {
    return mDatabase != nullptr && mDatabase->isUndoing();
}

Vorn::ErrorStatus KoDbObject::erase(bool erasing) {
    if (!mWriting) {
        return Vorn::eRefused;
    }
    // Repeating an erase or un-erase records no undo and sends no second notice.
    if (mErased == erasing) {
        return Vorn::eOk;
    }
    // Runs before the flag flips, so the undo history is handed the object with its old state.
    assertWriteEnabled();
    mErased = erasing;
    mDatabase->notifyErased(this, erasing);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbObject::upgradeOpen() {
    if (mWriting) {
        return Vorn::eOk;
    }
    // The sole reader must be the caller. Its read open becomes the write open, so one close still
    // ends it; with two readers the count is 2 and the upgrade fails.
    if (mReaders != 1) {
        return Vorn::eOpenFailed;
    }
    mReaders = 0;
    mWriting = true;
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbObject::downgradeOpen() {
    if (!mWriting) {
        return Vorn::eRefused;
    }
    // Closing fully first sends the modified notice and tells the undo history, then the caller
    // keeps one read open.
    Vorn::ErrorStatus status = close();
    ++mReaders;
    return status;
}

Vorn::ErrorStatus KoDbObject::close() {
    if (mDatabase == nullptr) {
        return Vorn::eRefused;
    }
    if (mWriting) {
        // Cleared before the notice goes out, so the object no longer counts as open for write
        // while the database handles it.
        mWriting = false;
        // The first close after appending sends no modified notice, even if fields were set
        // meanwhile.
        if (mModified && !mNew) {
            mDatabase->notifyModified(this);
        }
        mModified = false;
        mNew = false;
        mDatabase->undoHistory().objectClosed(*this);
        return Vorn::eOk;
    }
    if (mReaders > 0) {
        --mReaders;
        return Vorn::eOk;
    }
    return Vorn::eRefused;
}

Vorn::ErrorStatus KoDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    if (!mWriting) {
        return Vorn::eRefused;
    }
    // Outside a database there is no undo history and no drawing to mark, so the change is simply
    // allowed.
    if (mDatabase == nullptr) {
        return Vorn::eOk;
    }
    if (autoUndo) {
        mDatabase->undoHistory().recordPriorState(*this);
    }
    if (recordModified) {
        mModified = true;
        mDatabase->setDbmod(1);
    }
    return Vorn::eOk;
}

void KoDbObject::dwgOutFields(KoDbDwgFiler&) const {}

Vorn::ErrorStatus KoDbObject::dwgInFields(KoDbDwgFiler&) {
    return Vorn::eOk;
}

void KoDbObject::applyPartialUndo(const std::vector<std::uint8_t>&, const KoDbUndoContext&) {}

Vorn::ErrorStatus KoDbObject::addPartialUndo(std::vector<std::uint8_t> data) {
    if (!mWriting || mDatabase == nullptr) {
        return Vorn::eRefused;
    }
    mDatabase->undoHistory().recordPartialUndo(*this, std::move(data));
    // autoUndo is off because the partial entry just recorded stands in for the full prior state.
    return assertWriteEnabled(false, true);
}

Vorn::ErrorStatus kodbOpenKoDbObject(KoDbObject*& object, const KoDbObjectId& id, KoDbOpenMode mode,
                                     bool openErased) {
    object = nullptr;
    if (id.isNull()) {
        return Vorn::eInvalidId;
    }
    KoDbObject* found = id.database()->resident(id.handle());
    if (found == nullptr) {
        return Vorn::eInvalidId;
    }
    if (kotest::isOpenRefused(id) || (found->mErased && !openErased) || found->mWriting) {
        return Vorn::eOpenFailed;
    }
    if (mode == KoDbOpenMode::kForWrite) {
        // After two read opens the count is 2, and a write open fails until both are closed.
        if (found->mReaders > 0) {
            return Vorn::eOpenFailed;
        }
        found->mWriting = true;
    } else {
        ++found->mReaders;
    }
    object = found;
    return Vorn::eOk;
}
