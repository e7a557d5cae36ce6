#pragma once
// Rewrites the version field of a server document file in place, so a test
// can have the server open a document as an older server wrote it.

#include "win/Checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace serverdocument {

inline std::uint32_t readU32(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Rewrites the version field of a server document file in place: the file is
// "KBDR", a stream count, then streams of (name, size, bytes), then the FNV-1a
// checksum of every byte before it; the "Document" stream starts with the
// document's name and then its version.
inline void setDocumentFileVersion(const std::filesystem::path& path, std::int32_t version) {
    std::vector<char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 8u);
    ASSERT_EQ(std::string(bytes.data(), 4), "KBDR");
    std::size_t at = 8;
    const std::u16string documentStream = u"Document";
    for (std::uint32_t stream = 0; stream < readU32(bytes, 4); ++stream) {
        const std::uint32_t nameUnits = readU32(bytes, at);
        std::u16string name(nameUnits, u'\0');
        std::memcpy(name.data(), bytes.data() + at + 4, nameUnits * 2);
        at += 4 + nameUnits * 2;
        const std::uint32_t size = readU32(bytes, at);
        at += 4;
        if (name == documentStream) {
            const std::size_t versionAt = at + 4 + readU32(bytes, at) * 2;
            ASSERT_LE(versionAt + 4, at + size);
            std::memcpy(bytes.data() + versionAt, &version, sizeof version);
            const std::uint32_t sum =
                win::fnv1a(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() - 4);
            std::memcpy(bytes.data() + bytes.size() - 4, &sum, sizeof sum);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
        at += size;
    }
    FAIL() << "no document stream in " << path;
}

} // namespace serverdocument
