/*
 * Keeps the system variables in a single map, filled from a table of defaults when the dictionary
 * is first asked for. Lookups go by upper-case name, and a variable marked missing is hidden from
 * getVariable but stays in the map, so it can be brought back. A write goes through
 * KoRxVariable::setValue, which checks, stores and counts it and then announces the outcome
 * through the dictionary's listener. The kotest functions flip the flags that make reads, writes
 * or lookups fail, and reset() clears those flags again.
 */
#include "kodb/KoRxVariablesDictionary.h"

#include "kodb/testing.h"
#include "win/Utf16.h"

namespace {

// The name has to be in upper case: reset() uses it unchanged as the map key, while lookups
// convert theirs.
struct Default {
    const wchar_t* name;
    KoRbValue value;
};

// The host's defaults for the variables the module reads and writes.
std::vector<Default> defaults() {
    std::vector<Default> list;
    for (auto [name, value] : std::initializer_list<std::pair<const wchar_t*, std::int16_t>>{
             {L"SDI", 0},
             {L"CVPORT", 1},
             {L"TILEMODE", 0},
             {L"VIEWUPDATEAUTO", 1},
             {L"VIEWSKETCHMODE", 0},
             {L"VIEWCREATION", 0},
             {L"VIEWEDITOR", 0},
             {L"VIEWSECTIONCREATION", 0},
             {L"VIEWSECTIONEDITOR", 0},
             {L"VIEWDETAILCREATION", 0},
             {L"VIEWDETAILEDITOR", 0},
             {L"CMDECHO", 1},
             {L"CMDACTIVE", 0},
             {L"EXPERT", 0},
             {L"FILEDIA", 1},
             {L"ERRNO", 0},
             {L"VIEWMODE", 0},
             {L"CONSTRAINTINFER", 0},
             {L"GRIPCOLOR", 150},
             {L"GRIPHOVER", 11},
             {L"GRIPHOT", 12},
             {L"ORTHOMODE", 0},
             {L"OSMODE", 0},
             {L"LAYOUTCREATEVIEWPORT", 1},
             {L"SUBOBJSELECTIONMODE", 0},
             {L"QMSYMERASEWITHASSOCENT", 0},
             {L"LUNITS", 2},
             {L"LUPREC", 4},
             {L"FILLMODE", 1},
         }) {
        // Every entry of the table above becomes a short, so later writes to these variables must
        // be shorts too.
        list.push_back({name, KoRbValue::ofShort(value)});
    }
    list.push_back({L"LASTPOINT", KoRbValue::ofPoint(0.0, 0.0, 0.0)});
    // The model space's current view: a plan view of the origin.
    list.push_back({L"TARGET", KoRbValue::ofPoint(0.0, 0.0, 0.0)});
    list.push_back({L"VIEWDIR", KoRbValue::ofPoint(0.0, 0.0, 1.0)});
    // The current user coordinate system: the world's.
    list.push_back({L"UCSORG", KoRbValue::ofPoint(0.0, 0.0, 0.0)});
    list.push_back({L"UCSXDIR", KoRbValue::ofPoint(1.0, 0.0, 0.0)});
    list.push_back({L"UCSYDIR", KoRbValue::ofPoint(0.0, 1.0, 0.0)});
    return list;
}

// The name a change is announced under; the document-mode switch has its own.
std::wstring changeName(const std::wstring& name) {
    return name == L"SDI" ? L"*SDI" : name;
}

} // namespace

int KoRxVariable::setValue(const KoRbValue& value, HMODULE, const wchar_t*, bool) {
    // The types must match exactly. A real 1.0 written to CMDECHO, which holds a short, is refused
    // with 3 and leaves the value and the write count as they were.
    bool accepted = mWritable && value.type == mValue.type;
    if (accepted) {
        mValue = value;
        ++mWrites;
    }
    // Comes after the store, so a listener that reads the variable already sees the new value.
    // Refused writes are announced as well, with false.
    KoRxVariablesDictionary::get()->announce(changeName(mName), accepted);
    return accepted ? 0 : 3;
}

KoRxVariablesDictionary* KoRxVariablesDictionary::get() {
    // Built on the first call. The constructor runs reset(), so reset() must not call get(), which
    // would enter this initialisation again.
    static KoRxVariablesDictionary dictionary;
    return &dictionary;
}

KoRxVariablesDictionary::KoRxVariablesDictionary() {
    reset();
}

KoRxVariable* KoRxVariablesDictionary::getVariable(const wchar_t* name) {
    KoRxVariable* variable = findEvenMissing(name);
    return variable != nullptr && !variable->mMissing ? variable : nullptr;
}

KoRxVariable* KoRxVariablesDictionary::findEvenMissing(const wchar_t* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto it = mVariables.find(win::toUpper(name));
    return it == mVariables.end() ? nullptr : &it->second;
}

void KoRxVariablesDictionary::reset() {
    // In place: callers may hold a variable across a reset.
    for (const Default& entry : defaults()) {
        // Creates the entry on the first run and finds the same one later; std::map keeps its
        // elements in place, so pointers handed out earlier stay valid. Nothing is announced, and
        // the listener stays set.
        KoRxVariable& variable = mVariables[entry.name];
        variable.mName = entry.name;
        variable.mValue = entry.value;
        variable.mReadable = true;
        variable.mWritable = true;
        variable.mMissing = false;
        variable.mWrites = 0;
    }
}

void KoRxVariablesDictionary::announce(const std::wstring& name, bool success) {
    // Calling an empty std::function would throw, so without a listener the change passes
    // silently.
    if (mListener) {
        mListener(name, success);
    }
}

namespace kotest {

void setVariableUnreadable(const std::wstring& name, bool unreadable) {
    // Looks up through getVariable, so this does nothing while the variable is marked missing.
    if (KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name.c_str())) {
        variable->setReadable(!unreadable);
    }
}

void setVariableWriteRefused(const std::wstring& name, bool refused) {
    if (KoRxVariable* variable = KoRxVariablesDictionary::get()->findEvenMissing(name.c_str())) {
        variable->setWritable(!refused);
    }
}

void setVariableMissing(const std::wstring& name, bool missing) {
    // Needs findEvenMissing, because getVariable could not find the variable again to clear the
    // flag.
    if (KoRxVariable* variable = KoRxVariablesDictionary::get()->findEvenMissing(name.c_str())) {
        variable->setMissing(missing);
    }
}

int variableWrites(const std::wstring& name) {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->findEvenMissing(name.c_str());
    return variable != nullptr ? variable->writes() : 0;
}

bool isVariableUnreadable(const std::wstring& name) {
    KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name.c_str());
    // False also for an unknown or missing name, since there is no variable to read.
    return variable != nullptr && !variable->isReadable();
}

} // namespace kotest
