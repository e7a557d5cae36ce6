/*
 * Holds one document's value and pushes it into the host variable of the same name. setValue
 * stores first and applies only for the current document; apply itself does not check which
 * document is current, so its caller must.
 */
#include "shell/KoCvSessionDocIntVar.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kout/VornStatus.h"
#include "win/Library.h"

bool KoCvSessionDocIntVar::isCurrent(const KoApDocument* document) {
    KoApDocManager* documents = koDocManagerPtr();
    return document != nullptr && documents != nullptr && documents->curDocument() == document;
}

void KoCvSessionDocIntVar::setValue(std::int16_t value, KoApDocument* document) {
    mValue = value;
    if (isCurrent(document))
        apply();
}

bool KoCvSessionDocIntVar::apply() const {
    KoRbValue value;
    if (koedGetVar(mName, &value) != Vorn::eNormal)
        return false;
    if (value.shortValue == mValue)
        return true;
    // Reuses the value just read, so its other fields stay as koedGetVar left them.
    value.shortValue = mValue;
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(mName);
    if (variable == nullptr)
        return false;
    // The host program owns the variable.
    return variable->setValue(value, GetModuleHandleW(nullptr), nullptr, false) == 0;
}
