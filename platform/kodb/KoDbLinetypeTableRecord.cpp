/*
 * Keeps linetype records in a dictionary of their own, found by name in the database's named
 * objects dictionary. addDefaults has to create that dictionary first; lookUp and add report an
 * error without it, and continuousLinetype answers null. A record passes to the dictionary only
 * when setAt succeeds, after which it is closed; on failure it still belongs to whoever made it.
 */
#include "kodb/KoDbLinetypeTableRecord.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoRxClass.h"

#include <memory>

KORX_DEFINE_BUILTIN_CLASS(KoDbLinetypeTableRecord, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbLinetypeTableRecord", [] {
    return std::unique_ptr<KoDbObject>(new KoDbLinetypeTableRecord);
});

// Null both when the named objects dictionary cannot be opened and when it has no linetypes entry;
// callers treat the two alike.
KoDbObjectId linetypesId(const KoDbDatabase* database) {
    KoDbObjectPointer<KoDbDictionary> named(database->namedObjectsDictionaryId(),
                                            KoDbOpenMode::kForRead);
    KoDbObjectId id;
    if (named.openStatus() == Vorn::eOk)
        named->getAt(KoDbLinetypeTableRecord::kDictionaryName, id);
    return id;
}
} // namespace

Vorn::ErrorStatus KoDbLinetypeTableRecord::setName(const std::wstring& name) {
    // The name is the record's dictionary key, and dwgInFields would refuse to load an empty one.
    if (name.empty())
        return Vorn::eRefused;
    return modify([&] { mName = name; });
}

Vorn::ErrorStatus KoDbLinetypeTableRecord::addDefaults(KoDbDatabase* database) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    // A second call finds the dictionary and leaves its contents as they are.
    if (!linetypesId(database).isNull())
        return Vorn::eOk;
    KoDbObjectPointer<KoDbDictionary> named(database->namedObjectsDictionaryId(),
                                            KoDbOpenMode::kForWrite);
    if (named.openStatus() != Vorn::eOk)
        return named.openStatus();
    auto* linetypes = new KoDbDictionary;
    KoDbObjectId id;
    Vorn::ErrorStatus status = named->setAt(kDictionaryName, linetypes, id);
    if (status != Vorn::eOk) {
        // Nothing has taken the new dictionary over, so it is freed here.
        delete linetypes;
        return status;
    }
    auto* continuous = new KoDbLinetypeTableRecord;
    // Reuses id, which the caller never sees; continuousLinetype finds the record again by its
    // name.
    status = linetypes->setAt(kContinuous, continuous, id);
    if (status == Vorn::eOk)
        continuous->close();
    else
        delete continuous;
    linetypes->close();
    return status;
}

Vorn::ErrorStatus KoDbLinetypeTableRecord::lookUp(const KoDbDatabase* database,
                                                  const std::wstring& name, KoDbObjectId& id) {
    id = KoDbObjectId::kNull;
    if (database == nullptr)
        return Vorn::eNullDatabase;
    const KoDbObjectId dictionary = linetypesId(database);
    // A database without the linetypes dictionary gets the same answer as no database at all.
    if (dictionary.isNull())
        return Vorn::eNullDatabase;
    KoDbObjectPointer<KoDbDictionary> linetypes(dictionary, KoDbOpenMode::kForRead);
    if (linetypes.openStatus() != Vorn::eOk)
        return linetypes.openStatus();
    return linetypes->getAt(name.c_str(), id);
}

Vorn::ErrorStatus KoDbLinetypeTableRecord::add(KoDbDatabase* database,
                                               KoDbLinetypeTableRecord* record, KoDbObjectId& id) {
    id = KoDbObjectId::kNull;
    if (database == nullptr || record == nullptr)
        return Vorn::eNullDatabase;
    const KoDbObjectId dictionary = linetypesId(database);
    if (dictionary.isNull())
        return Vorn::eNullDatabase;
    KoDbObjectPointer<KoDbDictionary> linetypes(dictionary, KoDbOpenMode::kForWrite);
    if (linetypes.openStatus() != Vorn::eOk)
        return linetypes.openStatus();
    KoDbObjectId existing;
    // A name is taken only while its record can be opened and is not erased. Otherwise the stale
    // entry is removed, so that the name can be used again.
    if (linetypes->getAt(record->name().c_str(), existing) == Vorn::eOk) {
        KoDbObjectPointer<KoDbObject> old(existing, KoDbOpenMode::kForRead, true);
        if (old.openStatus() == Vorn::eOk && !old->isErased())
            return Vorn::eRefused;
        linetypes->remove(record->name().c_str());
    }
    const Vorn::ErrorStatus status = linetypes->setAt(record->name().c_str(), record, id);
    // On failure the record is left open and the caller still has to dispose of it.
    if (status == Vorn::eOk)
        record->close();
    return status;
}

void kodbSetExemptCheckFlag(KoDbLinetypeTableRecord* record, int flag) {
    // Any flag other than 0 switches the exemption on; a null record is ignored.
    if (record != nullptr)
        record->setExemptFromChecks(flag != 0);
}

KoDbObjectId KoDbDatabase::continuousLinetype() const {
    const KoDbObjectId dictionary = linetypesId(this);
    if (dictionary.isNull())
        return KoDbObjectId::kNull;
    KoDbObjectPointer<KoDbDictionary> linetypes(dictionary, KoDbOpenMode::kForRead);
    // Remains null if the dictionary cannot be opened, so callers have to expect a null id.
    KoDbObjectId id;
    if (linetypes.openStatus() == Vorn::eOk)
        linetypes->getAt(KoDbLinetypeTableRecord::kContinuous, id);
    return id;
}

void KoDbLinetypeTableRecord::dwgOutFields(KoDbDwgFiler& filer) const {
    // The name is the one field written; the exemption flag is not filed here.
    filer.writeString(mName);
}

Vorn::ErrorStatus KoDbLinetypeTableRecord::dwgInFields(KoDbDwgFiler& filer) {
    // Read into a local first, so a failed read or an empty name leaves the record's present name
    // alone.
    std::wstring name = filer.readString();
    if (filer.status() != KoDbDwgFiler::eOk || name.empty())
        return Vorn::eOpenFailed;
    mName = std::move(name);
    return Vorn::eOk;
}
