#pragma once
// The sketch manager of a drawing view: whether the view's sketch is being
// edited (sketch mode), and which of its sketches is active. The mode is
// part of the view rep's state and is filed and undone with it; entering
// and leaving need the view rep open for write. The active sketch is the
// editing session's and lasts while the view rep is in memory.

#include "kout/VornStatus.h"
#include "velmirobj/KoRxSketchObject.h"

#include <cstdint>
#include <optional>

class KoDbImpViewRep;

class KoRxSketchManager {
public:
    explicit KoRxSketchManager(KoDbImpViewRep& view) : mView(view) {}
    KoRxSketchManager(const KoRxSketchManager&) = delete;
    KoRxSketchManager& operator=(const KoRxSketchManager&) = delete;

    bool isInSketchMode() const;
    Vorn::ErrorStatus enterSketchMode();
    Vorn::ErrorStatus exitSketchMode();

    // The sketch being edited; null when none is.
    const KoRxSketchObject* getActiveSketch() const { return mActive ? &*mActive : nullptr; }
    // Tag 0 makes none active.
    void setActiveSketch(std::int16_t tag);

private:
    KoDbImpViewRep& mView;
    std::optional<KoRxSketchObject> mActive;
};
