#include "shell/KoCvSessionDocIntVarRestorer.h"

#include "shell/KoCvDocInfo.h"

void KoCvSessionDocIntVarRestorer::arm(const KoCvSessionDocIntVar* variable, KoApDocument* document,
                                       std::int16_t savedValue) {
    mVariable = variable ? variable->name() : nullptr;
    mDocument = document;
    mSavedValue = savedValue;
    mArmed = true;
}

void KoCvSessionDocIntVarRestorer::restore() {
    if (!mArmed || !mVariable || !mDocument)
        return;
    // The document's state as it is now: a change of document mode may have
    // moved the variable since the restorer was armed.
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(mDocument);
    if (KoCvSessionDocIntVar* variable = state ? state->sessionVar(mVariable) : nullptr)
        variable->setValue(mSavedValue, mDocument);
    mArmed = false;
}
