#pragma once
// Object ids and handles of the host database.

#include "kout/KoArray.h"

#include <cstdint>

class KoDbDatabase;
class KoRxClass;

class KoDbHandle {
public:
    KoDbHandle() = default;
    explicit KoDbHandle(std::uint64_t value) : mValue(value) {}
    std::uint64_t value() const { return mValue; }
    bool isNull() const { return mValue == 0; }
    friend bool operator==(KoDbHandle a, KoDbHandle b) { return a.mValue == b.mValue; }
    friend bool operator<(KoDbHandle a, KoDbHandle b) { return a.mValue < b.mValue; }

private:
    std::uint64_t mValue = 0;
};

class KoDbObjectId {
public:
    KoDbObjectId() = default;
    KoDbObjectId(KoDbDatabase* database, KoDbHandle handle)
        : mDatabase(database), mHandle(handle) {}

    static const KoDbObjectId kNull;

    bool isNull() const { return mDatabase == nullptr || mHandle.isNull(); }
    // The object is erased or no longer in its database; false for null.
    bool isErased() const;
    // The class of the object the id names; null for null or an id that
    // names nothing.
    KoRxClass* objectClass() const;
    KoDbDatabase* database() const { return mDatabase; }
    KoDbHandle handle() const { return mHandle; }

    friend bool operator==(const KoDbObjectId& a, const KoDbObjectId& b) {
        return a.mDatabase == b.mDatabase && a.mHandle == b.mHandle;
    }
    friend bool operator<(const KoDbObjectId& a, const KoDbObjectId& b) {
        return a.mDatabase != b.mDatabase ? a.mDatabase < b.mDatabase : a.mHandle < b.mHandle;
    }

private:
    KoDbDatabase* mDatabase = nullptr;
    KoDbHandle mHandle;
};

using KoDbObjectIdArray = KoArray<KoDbObjectId>;
