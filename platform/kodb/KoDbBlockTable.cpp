/*
 * Keeps a case-insensitive index from block name to record handle. Names pass through key() on the
 * way in and on lookup, and handles become ids by adding the table's database. The records
 * themselves belong to the database, which add hands them to when they are not in it yet.
 */
#include "kodb/KoDbBlockTable.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"
#include "win/Utf16.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbBlockTable, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbBlockTable", [] {
    return std::unique_ptr<KoDbObject>(new KoDbBlockTable);
});
// A null name becomes the empty key. No entry is ever stored under that key, so looking up null
// simply finds nothing.
std::wstring key(const wchar_t* name) {
    return win::toUpper(name == nullptr ? L"" : name);
}
} // namespace

Vorn::ErrorStatus KoDbBlockTable::getAt(const wchar_t* name, KoDbObjectId& id) const {
    auto it = mRecords.find(key(name));
    id = it == mRecords.end() ? KoDbObjectId::kNull : KoDbObjectId(database(), it->second);
    return id.isNull() ? Vorn::eInvalidId : Vorn::eOk;
}

bool KoDbBlockTable::has(const wchar_t* name) const {
    return mRecords.count(key(name)) != 0;
}

// Takes a new record or one already in the same database. All refusals come before addKoDbObject,
// which takes ownership, so after eRefused the caller still owns a new record.
Vorn::ErrorStatus KoDbBlockTable::add(KoDbObjectId& id, KoDbBlockTableRecord* record) {
    id = KoDbObjectId::kNull;
    KoString name;
    if (record == nullptr || !isWriteEnabled() || database() == nullptr) {
        return Vorn::eRefused;
    }
    record->getName(name);
    if (name.isEmpty() || has(name.kwsz()) ||
        (record->database() != nullptr && record->database() != database())) {
        return Vorn::eRefused;
    }
    if (record->database() == nullptr) {
        database()->addKoDbObject(id, record);
    }
    assertWriteEnabled();
    id = record->objectId();
    // The owner is set only on a record open for write; one that was just added always is.
    if (record->isWriteEnabled()) {
        record->setOwnerId(objectId());
    }
    mRecords[key(name.kwsz())] = id.handle();
    return Vorn::eOk;
}

// The old entry is looked up first, so an unknown old name gives eInvalidId even when the new name
// is also unusable. Changing only the case, such as "door" to "Door", is refused because both have
// the same key.
Vorn::ErrorStatus KoDbBlockTable::rename(const wchar_t* oldName, const wchar_t* newName) {
    if (!isWriteEnabled()) {
        return Vorn::eRefused;
    }
    auto it = mRecords.find(key(oldName));
    if (it == mRecords.end()) {
        return Vorn::eInvalidId;
    }
    if (key(newName).empty() || has(newName)) {
        return Vorn::eRefused;
    }
    assertWriteEnabled();
    // The handle is copied out because erasing invalidates the iterator.
    KoDbHandle handle = it->second;
    mRecords.erase(it);
    mRecords[key(newName)] = handle;
    return Vorn::eOk;
}

// The ids come in the order of the upper-case names, not the order of adding.
KoDbObjectIdArray KoDbBlockTable::recordIds() const {
    KoDbObjectIdArray ids;
    for (const auto& entry : mRecords) {
        ids.append(KoDbObjectId(database(), entry.second));
    }
    return ids;
}

void KoDbBlockTable::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeUInt32(static_cast<std::uint32_t>(mRecords.size()));
    for (const auto& [name, handle] : mRecords) {
        filer.writeString(name);
        filer.writeHandle(handle);
    }
}

Vorn::ErrorStatus KoDbBlockTable::dwgInFields(KoDbDwgFiler& filer) {
    std::map<std::wstring, KoDbHandle> records;
    std::uint32_t count = filer.readUInt32();
    // Testing the status on each pass ends the loop at the first failed read, whatever the count
    // claims.
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i) {
        std::wstring name = filer.readString();
        KoDbHandle handle = filer.readHandle();
        // An empty name or a second name with the same key fails the whole read, and the current
        // records stay.
        if (name.empty() || !records.emplace(key(name.c_str()), handle).second) {
            filer.fail();
        }
    }
    if (filer.status() != KoDbDwgFiler::eOk) {
        return Vorn::eOpenFailed;
    }
    mRecords = std::move(records);
    return Vorn::eOk;
}
