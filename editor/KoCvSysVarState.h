#pragma once
// A system variable set to a value for as long as the object lives. The old
// value is written back only when the variable really changed, so a variable
// already at the value is neither written nor restored; also when an
// exception leaves the scope. Subclasses say how a value compares with the
// variable's and how it goes into the host's value record.

#include "kodb/KoRbValue.h"
#include "kout/KoString.h"

template <class T>
class KoCvSysVarState {
public:
    virtual ~KoCvSysVarState() { restore(); }
    KoCvSysVarState(const KoCvSysVarState&) = delete;
    KoCvSysVarState& operator=(const KoCvSysVarState&) = delete;

    // Keeps the new value when the object goes.
    virtual void keep() { mRestore = false; }
    virtual bool equals(const KoRbValue& current, T value) const = 0;
    // Saves the current value and writes the new one into the record.
    virtual void apply(KoRbValue& current, T value) = 0;

    // False when the variable cannot be read (nothing will be restored) or
    // the new value could not be written.
    bool set(const KoString& name, T value);
    // The owner the value is written for through the variables dictionary;
    // null (the default) writes a plain system variable.
    void setContext(void* context) { mContext = context; }

    bool willRestore() const { return mRestore; }
    const KoRbValue& savedValue() const { return mSaved; }

protected:
    KoCvSysVarState() = default;
    KoRbValue mSaved;

private:
    bool write(const KoRbValue& value) const;
    void restore();

    KoString mName;
    void* mContext = nullptr;
    bool mRestore = false;
};

class KoCvSysVarInt : public KoCvSysVarState<int> {
public:
    KoCvSysVarInt() = default;
    // Sets the variable at once; see set().
    KoCvSysVarInt(const KoString& name, int value) { set(name, value); }

    bool equals(const KoRbValue& current, int value) const override;
    void apply(KoRbValue& current, int value) override;
};
