#pragma once
// A dictionary of named objects that it owns (the named-objects dictionary
// and the layout dictionary of a database). Names are compared without case;
// iteration follows the names' order.

#include "kodb/KoDbObject.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class KoDbDictionary : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // eOk, or eInvalidId when the name has no entry.
    Vorn::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id) const;
    bool has(const wchar_t* name) const;
    // Adds the object to the dictionary's database (when it is not resident
    // yet), makes the dictionary its owner and enters it under the name.
    // eRefused for an empty or taken name or a dictionary not open for write.
    Vorn::ErrorStatus setAt(const wchar_t* name, KoDbObject* object, KoDbObjectId& id);
    // Removes the entry (the object stays). eInvalidId for an unknown name.
    Vorn::ErrorStatus remove(const wchar_t* name);
    // Renames an entry. eInvalidId for an unknown name, eRefused for a taken one.
    Vorn::ErrorStatus setName(const wchar_t* oldName, const wchar_t* newName);
    // {name, id} in the names' order.
    std::vector<std::pair<std::wstring, KoDbObjectId>> entries() const;
    int numEntries() const { return static_cast<int>(mEntries.size()); }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    struct Entry {
        std::wstring name;
        KoDbHandle handle;
    };
    std::map<std::wstring, Entry> mEntries; // keyed by the upper-case name
};
