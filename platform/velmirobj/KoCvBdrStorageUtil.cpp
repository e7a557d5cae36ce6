/*
 * Copies a whole file into a named entry of a database (pack), writes that entry back out to a
 * file (unpack), and composes temporary paths for such files (bdrFileName, which creates nothing
 * on disk). Both copies check their arguments before looking at the scripted test failures, which
 * live in one static object set by the kotest functions.
 */
#include "velmirobj/KoCvBdrStorageUtil.h"

#include "kodb/KoDbDatabase.h"
#include "velmirobj/KoDbBdrStorage.h"
#include "velmirobj/testing.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
struct StorageFaults {
    int failingUnpacks = 0;
    bool packFails = false;
};

StorageFaults& faults() {
    static StorageFaults state;
    return state;
}

// The drawing's base name with every character but letters, digits, '-' and
// '_' replaced, so no name can reach outside the temporary folder.
std::string safeStem(const std::wstring& fileName) {
    std::string utf8 = win::toUtf8(fileName);
    std::size_t slash = utf8.find_last_of("/\\");
    std::string base = slash == std::string::npos ? utf8 : utf8.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    // A leading dot does not count as the start of an extension. "Plan 1.v2.dwg" loses ".dwg" and
    // ends as "Plan_1_v2".
    if (dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    for (char& c : base) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
        c = keep ? c : '_';
    }
    return base.empty() ? "Drawing" : base;
}

bool writePrivateFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid();
    std::size_t written = 0;
    // write may take only part of the data, so each pass goes on from what was written: if 4096 of
    // 10000 bytes went, 5904 are left. Empty data skips the loop and gives an empty file.
    while (ok && written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    return ::close(fd) == 0 && ok;
}
} // namespace

Vorn::ErrorStatus KoCvBdrStorageUtil::pack(KoDbDatabase* database, const KoString& fileName) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    if (fileName.isEmpty()) {
        return Vorn::eRefused;
    }
    if (faults().packFails) {
        return Vorn::eGeneralFailure;
    }
    std::ifstream in(fileName.toUtf8(), std::ios::binary);
    if (!in) {
        return Vorn::eOpenFailed;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Vorn::eOpenFailed;
    }
    // The entry is set only after the read, so the failures above leave the stored data as it was.
    database->setStoredData(KoDbBdrStorage::kStorageName, std::move(bytes));
    return Vorn::eOk;
}

Vorn::ErrorStatus KoCvBdrStorageUtil::unpack(KoDbDatabase* database, const KoString& fileName) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    if (fileName.isEmpty()) {
        return Vorn::eRefused;
    }
    const std::vector<std::uint8_t>* stored = database->storedData(KoDbBdrStorage::kStorageName);
    if (stored == nullptr) {
        return Vorn::eInvalidId;
    }
    // Only a call that found stored data uses up one of the scripted failures.
    if (faults().failingUnpacks > 0) {
        --faults().failingUnpacks;
        return Vorn::eGeneralFailure;
    }
    if (!writePrivateFile(fileName.toUtf8(), *stored)) {
        // Removes what a failed write left, so a partial file is not taken for a whole one.
        std::remove(fileName.toUtf8().c_str());
        return Vorn::eGeneralFailure;
    }
    return Vorn::eOk;
}

KoString KoCvBdrStorageUtil::bdrFileName(KoDbDatabase* database, bool uniqueName,
                                         bool storedDocument) {
    static unsigned sequence = 0;
    std::string folder = database == nullptr ? std::string() : win::userTempFolder();
    if (folder.empty()) {
        return KoString();
    }
    char sequenceText[16] = "";
    // Without uniqueName, the same database, file name and storedDocument give the same path each
    // time within a process.
    if (uniqueName) {
        std::snprintf(sequenceText, sizeof sequenceText, "-%u", ++sequence);
    }
    char key[96];
    // Process 4321 with a database at 0x7f10, first unique name and storedDocument false gives
    // "-4321-7f10-1-new.qvi". With 64-bit values the longest key has 57 characters, well within
    // the buffer.
    std::snprintf(key, sizeof key, "-%ld-%llx%s%s.qvi", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(database)),
                  sequenceText, storedDocument ? "" : "-new");
    return KoString::fromUtf8(folder + safeStem(database->fileName()) + key);
}

namespace kotest {
void failNextUnpacks(int count) {
    faults().failingUnpacks = count;
}
void setPackFails(bool fails) {
    faults().packFails = fails;
}
} // namespace kotest
