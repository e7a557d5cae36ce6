#pragma once
// The drawing file of the stand-in host, little-endian throughout:
//   magic "KODWG\r\n\x1a" (8 bytes), u32 format version (1),
//   u64 next handle, u64 block table, layout dictionary, named-objects
//   dictionary and current layout handles, i16 measurement, i16 INSUNITS,
//   u32 object count, then per object: u64 handle, u64 owner handle,
//   text class name, u32 byte count and the object's fields (dwgOutFields),
//   u32 stored-data count, then per entry: text name, u32 byte count, bytes,
//   u32 FNV-1a checksum of every byte before it.
// Text is a u32 count of UTF-16 code units and the units. Erased objects are
// not written. A file is read whole and checked before anything of the
// database changes.
//
// A save writes a new file beside the target, under a name no one can guess,
// reads it back and replaces the target only when what it reads is a drawing
// that opens: a drawing that cannot be saved so keeps its older file whole.

#include "kout/VornStatus.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class KoDbDatabase;
class KoDbObject;

class KoDbDwgFile {
public:
    using CreateFunction = std::unique_ptr<KoDbObject> (*)();

    // A class whose objects a drawing file may hold, by its runtime class name.
    class FiledClass {
    public:
        FiledClass(const wchar_t* className, CreateFunction create);
    };

    // Files larger than this are not read: no drawing of the stand-in comes near it.
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;

    static Vorn::ErrorStatus save(KoDbDatabase& database, const std::wstring& path);
    static Vorn::ErrorStatus load(KoDbDatabase& database, const std::wstring& path);

    // The file image of the database, as a save writes it.
    static std::vector<std::uint8_t> image(const KoDbDatabase& database);
    // Reads a file image; eOpenFailed, with the database unchanged, unless it
    // is a whole drawing.
    static Vorn::ErrorStatus loadImage(KoDbDatabase& database, std::span<const std::uint8_t> bytes);

private:
    struct Parsed;
    static bool parse(std::span<const std::uint8_t> bytes, Parsed& parsed);
    static void commit(KoDbDatabase& database, Parsed& parsed);
};
