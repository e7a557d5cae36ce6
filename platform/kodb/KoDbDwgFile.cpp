#include "kodb/KoDbDwgFile.h"

#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/testing.h"
#include "kout/KoRxClass.h"
#include "win/Utf16.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {
constexpr std::uint64_t kMagic = 0x1A0A0D4757444F4BULL; // "KODWG\r\n\x1a"
constexpr std::uint32_t kVersion = 1;

std::map<std::wstring, KoDbDwgFile::CreateFunction>& registry() {
    static std::map<std::wstring, KoDbDwgFile::CreateFunction> classes;
    return classes;
}

std::uint32_t checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

std::string nativePath(const std::wstring& path) {
    return win::toUtf8(path);
}

template <class T>
bool holds(const std::map<std::uint64_t, std::unique_ptr<KoDbObject>>& objects, KoDbHandle handle) {
    auto it = objects.find(handle.value());
    return it != objects.end() && it->second->isKindOf(T::desc());
}
} // namespace

KoDbDwgFile::FiledClass::FiledClass(const wchar_t* className, CreateFunction create) {
    registry()[className] = create;
}

Vorn::ErrorStatus KoDbDwgFile::save(KoDbDatabase& database, const std::wstring& path) {
    if (path.empty()) {
        return Vorn::eRefused;
    }
    if (kotest::saveFails()) {
        return Vorn::eGeneralFailure;
    }
    KoDbDwgFiler filer;
    filer.writeUInt64(kMagic);
    filer.writeUInt32(kVersion);
    filer.writeUInt64(database.mNextHandle);
    for (KoDbHandle handle : {database.mBlockTable, database.mLayoutDictionary,
                              database.mNamedObjects, database.mCurrentLayout}) {
        filer.writeHandle(handle);
    }
    filer.writeInt16(database.mMeasurement);
    filer.writeInt16(static_cast<std::int16_t>(database.mInsunits));
    std::vector<const KoDbObject*> kept;
    for (const auto& [handle, slot] : database.mObjects) {
        if (slot.appended && !slot.object->isErased()) {
            kept.push_back(slot.object.get());
        }
    }
    filer.writeUInt32(static_cast<std::uint32_t>(kept.size()));
    for (const KoDbObject* object : kept) {
        filer.writeHandle(object->mHandle);
        filer.writeHandle(object->mOwner);
        filer.writeString(object->isA()->name());
        KoDbDwgFiler fields;
        object->dwgOutFields(fields);
        filer.writeBytes(fields.bytes());
    }
    filer.writeUInt32(static_cast<std::uint32_t>(database.mStoredData.size()));
    for (const auto& [name, bytes] : database.mStoredData) {
        filer.writeString(name);
        filer.writeBytes(bytes);
    }
    filer.writeUInt32(checksum(filer.bytes().data(), filer.bytes().size()));

    // Written beside the target and renamed over it, so a failed write leaves
    // an older file of that name whole.
    std::string target = nativePath(path);
    std::string temporary = target + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(filer.bytes().data()),
                  static_cast<std::streamsize>(filer.bytes().size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return Vorn::eGeneralFailure;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Vorn::eGeneralFailure;
    }
    database.mFileName = path;
    database.mDbmod = 0;
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbDwgFile::load(KoDbDatabase& database, const std::wstring& path) {
    std::ifstream in(nativePath(path), std::ios::binary);
    if (!in) {
        return Vorn::eOpenFailed;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (bytes.size() < 4) {
        return Vorn::eOpenFailed;
    }
    std::size_t body = bytes.size() - 4;
    std::uint32_t stored = 0;
    std::copy_n(bytes.data() + body, 4, reinterpret_cast<std::uint8_t*>(&stored));
    if (stored != checksum(bytes.data(), body)) {
        return Vorn::eOpenFailed;
    }
    bytes.resize(body);
    KoDbDwgFiler filer(std::move(bytes));
    if (filer.readUInt64() != kMagic || filer.readUInt32() != kVersion) {
        return Vorn::eOpenFailed;
    }
    std::uint64_t nextHandle = filer.readUInt64();
    KoDbHandle roots[4];
    for (KoDbHandle& root : roots) {
        root = filer.readHandle();
    }
    std::int16_t measurement = filer.readInt16();
    std::int16_t insunits = filer.readInt16();

    std::map<std::uint64_t, std::unique_ptr<KoDbObject>> objects;
    std::uint32_t objectCount = filer.readUInt32();
    for (std::uint32_t i = 0; i < objectCount && filer.status() == KoDbDwgFiler::eOk; ++i) {
        KoDbHandle handle = filer.readHandle();
        KoDbHandle owner = filer.readHandle();
        std::wstring className = filer.readString();
        KoDbDwgFiler fields(filer.readBytes());
        auto create = registry().find(className);
        if (filer.status() != KoDbDwgFiler::eOk || handle.isNull() ||
            handle.value() >= nextHandle || objects.count(handle.value()) != 0 ||
            create == registry().end()) {
            return Vorn::eOpenFailed;
        }
        std::unique_ptr<KoDbObject> object = create->second();
        if (object->dwgInFields(fields) != Vorn::eOk || fields.status() != KoDbDwgFiler::eOk ||
            !fields.atEnd()) {
            return Vorn::eOpenFailed;
        }
        object->mHandle = handle;
        object->mOwner = owner;
        objects[handle.value()] = std::move(object);
    }
    std::map<std::wstring, std::vector<std::uint8_t>> storedData;
    std::uint32_t storedCount = filer.readUInt32();
    for (std::uint32_t i = 0; i < storedCount && filer.status() == KoDbDwgFiler::eOk; ++i) {
        std::wstring name = filer.readString();
        storedData[name] = filer.readBytes();
    }
    bool valid = filer.status() == KoDbDwgFiler::eOk && filer.atEnd() &&
                 holds<KoDbBlockTable>(objects, roots[0]) &&
                 holds<KoDbDictionary>(objects, roots[1]) &&
                 holds<KoDbDictionary>(objects, roots[2]) && holds<KoDbLayout>(objects, roots[3]);
    if (!valid) {
        return Vorn::eOpenFailed;
    }

    // Checked whole: only now does the database change.
    database.undoHistory().clear();
    database.mObjects.clear();
    for (auto& [handle, object] : objects) {
        object->mDatabase = &database;
        database.mObjects[handle] = KoDbDatabase::Slot{std::move(object), true};
    }
    database.mNextHandle = nextHandle;
    database.mBlockTable = roots[0];
    database.mLayoutDictionary = roots[1];
    database.mNamedObjects = roots[2];
    database.mCurrentLayout = roots[3];
    database.mMeasurement = measurement;
    database.mInsunits = static_cast<KoDbUnits>(insunits);
    database.mStoredData = std::move(storedData);
    database.mFileName = path;
    database.mDbmod = 0;
    return Vorn::eOk;
}
