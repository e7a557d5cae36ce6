#pragma once
// The context of the request that deletes server views and sheets (type 12):
// per server sheet, whether the sheet goes and which of its views go.

#include <cstdint>
#include <map>
#include <vector>

#include "requests/KoCvRequestContext.h"

class KoDbDatabase;

class KoCvDeleteViewsOrSheetRequestContext : public KoCvRequestContext {
public:
    struct Entry {
        bool deleteSheet = false;
        std::vector<std::uint64_t> viewIds;
    };

    explicit KoCvDeleteViewsOrSheetRequestContext(KoDbDatabase* database)
        : KoCvRequestContext(database) {}

    // The sheet's entry, made empty at the first use.
    Entry& entry(std::uint32_t sheetId) { return mEntries[sheetId]; }
    const std::map<std::uint32_t, Entry>& entries() const { return mEntries; }

private:
    std::map<std::uint32_t, Entry> mEntries;
};
