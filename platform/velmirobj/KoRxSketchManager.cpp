#include "velmirobj/KoRxSketchManager.h"

#include "velmirobj/KoDbImpViewRep.h"

bool KoRxSketchManager::isInSketchMode() const {
    return mView.mState.inSketchMode;
}

Vorn::ErrorStatus KoRxSketchManager::enterSketchMode() {
    return mView.change(mView.mState.inSketchMode, true);
}

Vorn::ErrorStatus KoRxSketchManager::exitSketchMode() {
    return mView.change(mView.mState.inSketchMode, false);
}

void KoRxSketchManager::setActiveSketch(std::int16_t tag) {
    if (tag == 0)
        mActive.reset();
    else
        mActive.emplace(tag);
}
