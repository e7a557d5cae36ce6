/*
 * Maps names to object pointers and keeps a separate set of the objects it must delete itself.
 * Putting an object leaves it unowned until it is adopted, and removing one gives up that
 * ownership.
 */
#include "kocore/KoRxDictionary.h"

#include "kocore/HostState.h"

KoRxDictionary::~KoRxDictionary() {
    clear();
}

KoRxObject* KoRxDictionary::at(const wchar_t* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    auto it = mEntries.find(key);
    return it == mEntries.end() ? nullptr : it->second;
}

KoRxObject* KoRxDictionary::atPut(const wchar_t* key, KoRxObject* object) {
    if (key == nullptr) {
        return nullptr;
    }
    // Going through remove() also drops ownership of the old object, so adopt() has to come after
    // atPut(), even when the same object is put again.
    KoRxObject* replaced = remove(key);
    mEntries[key] = object;
    return replaced;
}

KoRxObject* KoRxDictionary::remove(const wchar_t* key) {
    if (key == nullptr) {
        return nullptr;
    }
    auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        return nullptr;
    }
    KoRxObject* removed = it->second;
    mEntries.erase(it);
    mOwned.erase(removed);
    return removed;
}

bool KoRxDictionary::has(const wchar_t* key) const {
    return key != nullptr && mEntries.count(key) != 0;
}

std::vector<std::wstring> KoRxDictionary::keys() const {
    std::vector<std::wstring> list;
    for (const auto& [key, object] : mEntries) {
        list.push_back(key);
    }
    return list;
}

void KoRxDictionary::clear() {
    // Entries go first, so no key leads to an object already deleted.
    mEntries.clear();
    for (KoRxObject* object : mOwned) {
        delete object;
    }
    mOwned.clear();
}

KoRxDictionary* korxSysRegistry() {
    return &kocore::hostState().registry;
}

KoRxDictionary* korxServiceDictionary() {
    return &kocore::hostState().services;
}
