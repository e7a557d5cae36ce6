/*
 * Reads a variable, compares it with the wanted value and writes only on a difference, remembering
 * whether the destructor must put the old value back. One object can serve several variables in
 * turn, because each set() first undoes the previous one.
 */
#include "editor/KoCvSysVarState.h"

#include "kocore/KoEdFunctions.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kout/VornStatus.h"

template <class T>
bool KoCvSysVarState<T>::set(const KoString& name, T value) {
    // Must come before the name and context change, since write() uses both to reach the old
    // variable.
    restore();
    mName = name;
    mContext = nullptr;
    KoRbValue current;
    if (koedGetVar(mName.kwsz(), &current) != Vorn::eNormal)
        return false;
    mRestore = !equals(current, value);
    apply(current, value);
    return !mRestore || write(current);
}

template <class T>
bool KoCvSysVarState<T>::write(const KoRbValue& value) const {
    if (mContext == nullptr)
        return koedSetVar(mName.kwsz(), &value) == Vorn::eNormal;
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(mName.kwsz());
    return variable != nullptr &&
           variable->setValue(value, static_cast<HMODULE>(mContext), nullptr, false) == 0;
}

template <class T>
void KoCvSysVarState<T>::restore() {
    if (!mRestore)
        return;
    // Cleared before writing, so the old value is written back once at most.
    mRestore = false;
    write(mSaved);
}

template class KoCvSysVarState<int>;

bool KoCvSysVarInt::equals(const KoRbValue& current, int value) const {
    return current.shortValue == value;
}

void KoCvSysVarInt::apply(KoRbValue& current, int value) {
    mSaved = KoRbValue::ofShort(current.shortValue);
    current.shortValue = static_cast<std::int16_t>(value);
}
