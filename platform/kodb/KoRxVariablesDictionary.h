#pragma once
// The host's system variables: one store, read and written here and through
// koedGetVar / koedSetVar of the core library. Every write of a known
// variable is announced to the change listeners (the core library forwards
// it to the editor reactors as sysVarChanged).

#include "kodb/KoRbValue.h"
#include "win/WinTypes.h"

#include <functional>
#include <map>
#include <string>

class KoRxVariable {
public:
    const std::wstring& name() const { return mName; }
    const KoRbValue& value() const { return mValue; }
    // An unreadable variable (a fault tests inject) answers an error to koedGetVar.
    bool isReadable() const { return mReadable; }
    void setReadable(bool readable) { mReadable = readable; }
    // A write a test makes fail answers 3 (eRefused) and changes nothing.
    bool isWritable() const { return mWritable; }
    void setWritable(bool writable) { mWritable = writable; }
    // A variable a test left out of the dictionary: getVariable answers null.
    void setMissing(bool missing) { mMissing = missing; }
    // Writes accepted since the last reset.
    int writes() const { return mWrites; }
    // Answers 0, or 3 (eRefused) when the value's type is not the variable's
    // or the write was made to fail; a refused write is announced as failed.
    int setValue(const KoRbValue& value, HMODULE owner = nullptr,
                 const wchar_t* errorText = nullptr, bool forceReadOnly = false);

private:
    friend class KoRxVariablesDictionary;
    std::wstring mName;
    KoRbValue mValue;
    bool mReadable = true;
    bool mWritable = true;
    bool mMissing = false;
    int mWrites = 0;
};

class KoRxVariablesDictionary {
public:
    static KoRxVariablesDictionary* get();
    // Null for a name the host does not know (names are compared without case).
    KoRxVariable* getVariable(const wchar_t* name);
    // As getVariable, also for a variable a test left out of the dictionary.
    KoRxVariable* findEvenMissing(const wchar_t* name);

    // Called with (name, success) after every write of a known variable.
    using ChangeListener = std::function<void(const std::wstring& changeName, bool success)>;
    void setChangeListener(ChangeListener listener) { mListener = std::move(listener); }

    // Puts every variable back to the host's default.
    void reset();

private:
    friend class KoRxVariable;
    KoRxVariablesDictionary();
    void announce(const std::wstring& name, bool success);

    std::map<std::wstring, KoRxVariable> mVariables; // keyed by upper-case name
    ChangeListener mListener;
};
