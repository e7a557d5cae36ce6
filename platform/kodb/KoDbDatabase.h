#pragma once
// A host drawing database.

#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"

#include <string>

class KoDbDatabase : public KoRxObject {
public:
    KoDbDatabase();
    ~KoDbDatabase() override;
    KoDbDatabase(const KoDbDatabase&) = delete;
    KoDbDatabase& operator=(const KoDbDatabase&) = delete;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::wstring& fileName() const { return mFileName; }
    void setFileName(std::wstring fileName) { mFileName = std::move(fileName); }

    // A new, unused handle of this database.
    KoDbObjectId newObjectId();

private:
    std::wstring mFileName;
    std::uint64_t mNextHandle = 1;
};
