/*
 * Keeps a map from upper-cased names to entries that hold the name as given and a handle, not a
 * pointer to the object. Lookups and changes go through key(), so an entry's map key and its
 * stored name must change together. Ids are built on demand from the handle and the dictionary's
 * own database. Filing writes names and handles only, and reading replaces the whole map or leaves
 * it alone.
 */
#include "kodb/KoDbDictionary.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"
#include "win/Utf16.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbDictionary, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbDictionary", [] {
    return std::unique_ptr<KoDbObject>(new KoDbDictionary);
});
// A null name becomes the empty key. Adding, renaming and reading all refuse that key, so looking
// up null finds nothing.
std::wstring key(const wchar_t* name) {
    return win::toUpper(name == nullptr ? L"" : name);
}
} // namespace

Vorn::ErrorStatus KoDbDictionary::getAt(const wchar_t* name, KoDbObjectId& id) const {
    auto it = mEntries.find(key(name));
    if (it == mEntries.end()) {
        id = KoDbObjectId::kNull;
        return Vorn::eInvalidId;
    }
    id = KoDbObjectId(database(), it->second.handle);
    return Vorn::eOk;
}

bool KoDbDictionary::has(const wchar_t* name) const {
    return mEntries.count(key(name)) != 0;
}

Vorn::ErrorStatus KoDbDictionary::setAt(const wchar_t* name, KoDbObject* object, KoDbObjectId& id) {
    id = KoDbObjectId::kNull;
    if (object == nullptr || key(name).empty() || has(name) || !isWriteEnabled() ||
        database() == nullptr ||
        (object->database() != nullptr && object->database() != database())) {
        return Vorn::eRefused;
    }
    // A new object has to join the database first: until then it has no handle to put in the
    // entry.
    if (object->database() == nullptr) {
        database()->addKoDbObject(id, object);
    }
    assertWriteEnabled();
    id = object->objectId();
    if (object->isWriteEnabled()) {
        object->setOwnerId(objectId());
    }
    mEntries[key(name)] = Entry{name, id.handle()};
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbDictionary::remove(const wchar_t* name) {
    if (!isWriteEnabled()) {
        return Vorn::eRefused;
    }
    if (!has(name)) {
        return Vorn::eInvalidId;
    }
    assertWriteEnabled();
    mEntries.erase(key(name));
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbDictionary::setName(const wchar_t* oldName, const wchar_t* newName) {
    if (!isWriteEnabled()) {
        return Vorn::eRefused;
    }
    auto it = mEntries.find(key(oldName));
    if (it == mEntries.end()) {
        return Vorn::eInvalidId;
    }
    // A change of case alone is allowed: renaming "Plan" to "PLAN" finds the entry itself, and the
    // two keys are equal.
    if (key(newName).empty() || (has(newName) && key(newName) != key(oldName))) {
        return Vorn::eRefused;
    }
    assertWriteEnabled();
    // Copied out before the erase, which invalidates the iterator.
    Entry entry{newName, it->second.handle};
    mEntries.erase(it);
    mEntries[key(newName)] = entry;
    return Vorn::eOk;
}

std::vector<std::pair<std::wstring, KoDbObjectId>> KoDbDictionary::entries() const {
    std::vector<std::pair<std::wstring, KoDbObjectId>> list;
    for (const auto& [upper, entry] : mEntries) {
        list.emplace_back(entry.name, KoDbObjectId(database(), entry.handle));
    }
    return list;
}

void KoDbDictionary::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeUInt32(static_cast<std::uint32_t>(mEntries.size()));
    for (const auto& [upper, entry] : mEntries) {
        filer.writeString(entry.name);
        filer.writeHandle(entry.handle);
    }
}

Vorn::ErrorStatus KoDbDictionary::dwgInFields(KoDbDwgFiler& filer) {
    std::map<std::wstring, Entry> entries;
    std::uint32_t count = filer.readUInt32();
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i) {
        Entry entry;
        entry.name = filer.readString();
        entry.handle = filer.readHandle();
        // An empty name, or one that differs from an earlier one only in case, fails the filer;
        // that ends the loop and mEntries stays as it was.
        if (entry.name.empty() || !entries.emplace(key(entry.name.c_str()), entry).second) {
            filer.fail();
        }
    }
    if (filer.status() != KoDbDwgFiler::eOk) {
        return Vorn::eOpenFailed;
    }
    mEntries = std::move(entries);
    return Vorn::eOk;
}
