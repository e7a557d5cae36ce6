#pragma once
// The sketch manager of a drawing view: whether the view's sketch is being
// edited (sketch mode). Its state is part of the view rep's and is filed and
// undone with it; entering and leaving need the view rep open for write.

#include "kout/VornStatus.h"

class KoDbImpViewRep;

class KoRxSketchManager {
public:
    explicit KoRxSketchManager(KoDbImpViewRep& view) : mView(view) {}
    KoRxSketchManager(const KoRxSketchManager&) = delete;
    KoRxSketchManager& operator=(const KoRxSketchManager&) = delete;

    bool isInSketchMode() const;
    Vorn::ErrorStatus enterSketchMode();
    Vorn::ErrorStatus exitSketchMode();

private:
    KoDbImpViewRep& mView;
};
