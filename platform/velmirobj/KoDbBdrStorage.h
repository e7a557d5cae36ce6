#pragma once
// The stored server drawing inside a host drawing: one named entry of the
// database's stored data, saved and loaded with the drawing file.

class KoDbDatabase;

class KoDbBdrStorage {
public:
    static constexpr const wchar_t* kStorageName = L"CorvaneBdrStorage";

    // False for null.
    static bool hasBdrStorage(const KoDbDatabase* database);
    // Removes the stored server drawing; the flag is the library's and changes nothing.
    static void clearRootStorageFromDb(KoDbDatabase* database, bool keepEmptyRoot);
};
