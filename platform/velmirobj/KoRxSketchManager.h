#pragma once
// The sketch manager of a drawing view: whether the view's sketch is being
// edited (sketch mode), the view's sketches: sketch objects (free, section
// and detail sketches) whose geometry is entities of one sketch block, shown
// through the sketch block reference, and which sketch is being edited. The
// mode and the sketches are part of the view rep's state, filed and undone
// with it; entering and leaving sketch mode and making sketches need the
// view rep open for write. The active sketch is the editing session's and
// lasts while the view rep is in memory.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoRxSketchObject.h"

#include <cstdint>
#include <memory>

class KoDbImpViewRep;
class KoGeMatrix3d;
class KoRxClass;

class KoRxSketchManager {
public:
    explicit KoRxSketchManager(KoDbImpViewRep& view) : mView(view) {}
    KoRxSketchManager(const KoRxSketchManager&) = delete;
    KoRxSketchManager& operator=(const KoRxSketchManager&) = delete;

    bool isInSketchMode() const;
    Vorn::ErrorStatus enterSketchMode();
    Vorn::ErrorStatus exitSketchMode();

    // Every sketch object of the view, in the order made.
    KoDbObjectIdArray sketchObjectIds() const;
    // Null until the view's first sketch is made.
    KoDbObjectId sketchBlockReferenceId() const;
    KoDbObjectId sketchBlockId() const;

    // A new sketch of the kind (the class of KoRxFreeSketch, KoRxSectionSketch
    // or KoRxDetailSketch), owned by the view rep; the first one also makes
    // the sketch block and its reference. eRefused for another class or when
    // the view rep is not open for write.
    Vorn::ErrorStatus create(KoRxClass* kind, KoDbObjectId& sketchId);

    // Moves every entity of the sketch block (erased ones aside) by the
    // matrix; the first failing entity's status, the others moved still.
    // Nothing to move without a sketch block.
    Vorn::ErrorStatus transformSketches(const KoGeMatrix3d& matrix);

    // The sketch being edited, as the session records it (its tag); null
    // when none is.
    const KoRxSketchObject* getActiveSketch() const { return mActive.get(); }
    // Tag 0 makes none active.
    void setActiveSketch(std::int16_t tag);

private:
    KoDbObjectId id(const KoDbHandle& handle) const;

    KoDbImpViewRep& mView;
    std::unique_ptr<KoRxSketchObject> mActive;
};
