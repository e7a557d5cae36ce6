/*
 * Keeps a view's sketch mode, sketches and sketch block in the view rep's state, and the active
 * sketch in the manager itself. Queries turn the handles held in that state into ids. Making a
 * sketch adds its objects to the database first and replaces the state last, so a failure on the
 * way leaves the recorded state as it was. Transforming moves the entities of the sketch block;
 * the sketch objects hold only handles.
 */
#include "velmirobj/KoRxSketchManager.h"

#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoRxSymbolSketch.h"
#include "velmirobj/testing.h"

#include <cwchar>

namespace {
// A new object of the database owned by the view rep (a block with its
// name), closed again.
Vorn::ErrorStatus addOwned(KoDbDatabase& database, KoDbObject* object, const KoDbObjectId& owner,
                           KoDbObjectId& id, const wchar_t* blockName = nullptr) {
    // Until the add succeeds the object belongs to this function, so a refusal deletes it;
    // afterwards it is the database's and must be closed, not deleted.
    if (database.addKoDbObject(id, object) != Vorn::eOk) {
        delete object;
        return Vorn::eRefused;
    }
    Vorn::ErrorStatus status =
        blockName ? static_cast<KoDbBlockTableRecord*>(object)->setName(blockName) : Vorn::eOk;
    if (status == Vorn::eOk)
        status = object->setOwnerId(owner);
    object->close();
    return status;
}

// Matches the exact class; another class or null gives null, which create turns into a refusal.
KoRxSketchObject* newSketch(KoRxClass* kind) {
    if (kind == KoRxSectionSketch::desc())
        return new KoRxSectionSketch;
    if (kind == KoRxDetailSketch::desc())
        return new KoRxDetailSketch;
    if (kind == KoRxFreeSketch::desc())
        return new KoRxFreeSketch;
    return nullptr;
}
} // namespace

KoDbObjectId KoRxSketchManager::id(const KoDbHandle& handle) const {
    return mView.id(handle);
}

bool KoRxSketchManager::isInSketchMode() const {
    return mView.mState.inSketchMode;
}

Vorn::ErrorStatus KoRxSketchManager::enterSketchMode() {
    return mView.change(mView.mState.inSketchMode, true);
}

Vorn::ErrorStatus KoRxSketchManager::exitSketchMode() {
    return mView.change(mView.mState.inSketchMode, false);
}

KoDbObjectIdArray KoRxSketchManager::sketchObjectIds() const {
    KoDbObjectIdArray ids;
    for (const KoDbHandle& handle : mView.mState.sketches)
        ids.append(id(handle));
    return ids;
}

KoDbObjectId KoRxSketchManager::sketchBlockReferenceId() const {
    return id(mView.mState.sketchBlockReference);
}

KoDbObjectId KoRxSketchManager::sketchBlockId() const {
    return id(mView.mState.sketchBlock);
}

Vorn::ErrorStatus KoRxSketchManager::create(KoRxClass* kind, KoDbObjectId& sketchId) {
    KoDbViewRep& owner = mView.mOwner;
    KoDbDatabase* database = owner.database();
    KoRxSketchObject* sketch = newSketch(kind);
    // The sketch is made before these checks, so it may be real or null here; delete accepts both.
    if (!sketch || !database || !owner.isWriteEnabled()) {
        delete sketch;
        return Vorn::eRefused;
    }
    KoDbImpViewRep::State state = mView.mState;
    Vorn::ErrorStatus status = Vorn::eOk;
    if (state.sketchBlock.isNull()) {
        KoDbObjectId blockId, referenceId;
        wchar_t name[32];
        // The view rep's handle tells the blocks of different views apart: handle 2A gives
        // *SKETCH_2A. The longest handle, sixteen digits, needs 25 characters with the terminator,
        // so 32 are enough.
        std::swprintf(name, 32, L"*SKETCH_%llX",
                      static_cast<unsigned long long>(owner.handle().value()));
        status = addOwned(*database, new KoDbBlockTableRecord, owner.objectId(), blockId, name);
        if (status == Vorn::eOk)
            status = addOwned(*database, new KoDbBlockReference, owner.objectId(), referenceId);
        if (status == Vorn::eOk) {
            KoDbObjectPointer<KoDbBlockReference> reference(referenceId, KoDbOpenMode::kForWrite);
            status = reference.openStatus();
            if (status == Vorn::eOk)
                status = reference->setBlockTableRecord(blockId);
        }
        // The sketch is not in the database yet, so it is deleted here; the later addOwned takes
        // over that duty.
        if (status != Vorn::eOk) {
            delete sketch;
            return status;
        }
        state.sketchBlock = blockId.handle();
        state.sketchBlockReference = referenceId.handle();
    }
    if (status = addOwned(*database, sketch, owner.objectId(), sketchId); status != Vorn::eOk)
        return status;
    state.sketches.push_back(sketchId.handle());
    return owner.modify([&] { mView.mState = std::move(state); });
}

Vorn::ErrorStatus KoRxSketchManager::transformSketches(const KoGeMatrix3d& matrix) {
    // Recorded before the block is opened, so a call with nothing to move is logged too.
    kotest::recordViewLibraryCall("transformSketches", mView.mOwner.objectId());
    KoDbObjectPointer<KoDbBlockTableRecord> block(sketchBlockId(), KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return Vorn::eOk;
    Vorn::ErrorStatus first = Vorn::eOk;
    for (const KoDbObjectId& entityId : block->entityIds()) {
        // Erased entities are opened as well, so that they are skipped below and do not count as a
        // failure.
        KoDbObjectPointer<KoDbEntity> entity(entityId, KoDbOpenMode::kForWrite, true);
        Vorn::ErrorStatus status = entity.openStatus();
        if (status == Vorn::eOk && entity->isErased())
            continue;
        if (status == Vorn::eOk)
            status = entity->transformBy(matrix);
        if (first == Vorn::eOk)
            first = status;
    }
    return first;
}

// Holds a bare object with only the tag, not the database's sketch. The former object is freed, so
// a pointer from getActiveSketch does not outlast the next call.
void KoRxSketchManager::setActiveSketch(std::int16_t tag) {
    if (tag == 0)
        mActive.reset();
    else
        mActive = std::make_unique<KoRxSketchObject>(tag);
}
