#pragma once
// The block table of a database: its block table records by name.

#include "kodb/KoDbObject.h"

#include <map>
#include <string>

class KoDbBlockTableRecord;

inline constexpr const wchar_t* kKoDbModelSpace = L"*Model_Space";
inline constexpr const wchar_t* kKoDbPaperSpace = L"*Paper_Space";

class KoDbBlockTable : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // eOk, or eInvalidId when no record has the name (compared without case).
    Vorn::ErrorStatus getAt(const wchar_t* name, KoDbObjectId& id) const;
    bool has(const wchar_t* name) const;
    // Adds the record to the database, owned by the table. eRefused for an
    // unnamed record, a taken name or a table not open for write.
    Vorn::ErrorStatus add(KoDbObjectId& id, KoDbBlockTableRecord* record);
    // Changes the name a record is found under (the record keeps its own).
    Vorn::ErrorStatus rename(const wchar_t* oldName, const wchar_t* newName);
    KoDbObjectIdArray recordIds() const;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::map<std::wstring, KoDbHandle> mRecords; // keyed by the upper-case name
};
