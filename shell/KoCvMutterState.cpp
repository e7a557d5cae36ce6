/*
 * Zeroes a nonzero echo word for the scope's lifetime; a word already 0 is not written at either
 * end.
 */
#include "shell/KoCvMutterState.h"

#include "kodb/KoDbGlobals.h"

KoCvMutterState::KoCvMutterState() {
    KoDbGlobals* globals = kodbCurrentGlobals();
    mSaved = globals->mutterState();
    if (mSaved != 0) {
        globals->setMutterState(0);
        mChanged = true;
    }
}

KoCvMutterState::~KoCvMutterState() {
    if (mChanged)
        kodbCurrentGlobals()->setMutterState(mSaved);
}
