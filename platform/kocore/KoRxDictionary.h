#pragma once
// Named dictionaries of runtime objects: the system registry and its
// "ServiceDictionary". A dictionary does not own what is put into it, except
// the plain service objects the host itself makes (korxRegisterService).

#include "kout/KoRxObject.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class KoRxDictionary : public KoRxObject {
public:
    ~KoRxDictionary() override;

    KoRxObject* at(const wchar_t* key) const;
    // Puts the object, replacing an entry of that key; answers the replaced object.
    KoRxObject* atPut(const wchar_t* key, KoRxObject* object);
    // Answers the removed object (now the caller's), or null.
    KoRxObject* remove(const wchar_t* key);
    bool has(const wchar_t* key) const;
    std::vector<std::wstring> keys() const;

    // Takes ownership of an object put by the host; released again by remove().
    void adopt(KoRxObject* object) { mOwned.insert(object); }
    // Empties the dictionary, freeing what it owns.
    void clear();

private:
    std::map<std::wstring, KoRxObject*> mEntries;
    std::set<KoRxObject*> mOwned;
};

// Keys of the system registry.
inline constexpr const wchar_t* KORX_SERVICES = L"ServiceDictionary";
inline constexpr const wchar_t* KORX_EDITOR = L"KoEditor";
inline constexpr const wchar_t* KORX_COMMAND_STACK = L"VORN_REGISTERED_COMMANDS";
inline constexpr const wchar_t* KORX_DYNAMIC_LINKER = L"DynamicLinker";

KoRxDictionary* korxSysRegistry();
// The system registry's "ServiceDictionary".
KoRxDictionary* korxServiceDictionary();
