/*
 * Turns a whole database into one byte image and back, and moves that image to and from disk. A
 * save builds the image, writes it to a temporary file and puts what it reads back through the
 * same parse that a load uses, then renames. A load parses into a Parsed record and hands it to
 * commit, the one step that replaces the database's contents. The stream carries no field tags, so
 * image and parse must keep the same order. Objects are created by class name through a registry,
 * so a class must be registered before a drawing that holds it is parsed.
 */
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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Written low byte first, so 0x4B, the 'K', leads the file and 0x1A is its eighth byte.
constexpr std::uint64_t kMagic = 0x1A0A0D4757444F4BULL; // "KODWG\r\n\x1a"
// parse accepts this number alone, so a change to the layout that image writes needs a new one,
// and files with the old number are then refused.
constexpr std::uint32_t kVersion = 1;

// The map is built on first use, so a FiledClass constructed during static initialisation finds it
// ready, whichever source file is initialised first.
std::map<std::wstring, KoDbDwgFile::CreateFunction>& registry() {
    static std::map<std::wstring, KoDbDwgFile::CreateFunction> classes;
    return classes;
}

// XOR comes before the multiplication, which wraps modulo 2^32; swapping the two would give other
// sums and make existing files unreadable. With no bytes the result is the start value.
std::uint32_t checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

// False for a handle that is not in the map. parse stores no object under the null handle, so a
// null root fails here too.
template <class T>
bool holds(const std::map<std::uint64_t, std::unique_ptr<KoDbObject>>& objects, KoDbHandle handle) {
    auto it = objects.find(handle.value());
    return it != objects.end() && it->second->isKindOf(T::desc());
}

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }
    // Gives up the descriptor held so far before taking the new one; the result of that close is
    // dropped.
    void reset(int fd) {
        close();
        mFd = fd;
    }
    // Closes now; false when the close reported a failed write.
    bool close() {
        // The member is cleared before the system call, so the destructor cannot close the same
        // number again when it may already belong to another file. With nothing held the answer is
        // true.
        const int fd = mFd;
        mFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int mFd;
};

// One write may take fewer bytes than offered: if 60 of 100 go out, the next call starts at offset
// 60 with 40 left. An interrupted call is repeated; a result of zero counts as failure, so the
// loop cannot spin.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads to the end of the file; false on a read error or past the size bound.
bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // Tested before the bytes are added, and needed besides the size check in readDrawingFile
        // because a file can grow while it is read. Exactly kMaxFileBytes still passes.
        if (bytes.size() + static_cast<std::size_t>(n) > KoDbDwgFile::kMaxFileBytes)
            return false;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

// A regular file's bytes. Opened non-blocking, so a fifo planted under the
// name cannot stall the host, and refused when larger than any drawing.
bool readDrawingFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    // The checks go through the open descriptor and not the path, so the file examined is the file
    // read even if the name is replaced in between.
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > KoDbDwgFile::kMaxFileBytes)
        return false;
    return readAll(file.get(), bytes);
}

// Twelve random bytes become 24 hex digits, high half first: 0x3A gives "3a". An empty string
// means the system gave no random bytes, and the caller then gives up.
std::string randomSuffix() {
    std::uint8_t random[12] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += static_cast<std::size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : random) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// A new file beside the target, made exclusively under a random name: a
// link or file planted in the folder is never followed or reused. The
// descriptor is open for reading and writing.
bool createTemporaryBeside(const std::string& target, FileDescriptor& file, std::string& name) {
    // For "/a/b.dwg" the folder is "/a/" and the base "b.dwg", giving "/a/.b.dwg.", the 24 digits
    // and ".part". Staying in the target's folder matters because rename cannot move a file across
    // file systems. Without a slash the name is relative to the working directory, as the target
    // is.
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string suffix = randomSuffix();
        if (suffix.empty())
            return false;
        name = folder + "." + base + "." + suffix + ".part";
        const int fd =
            ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file.reset(fd);
            return true;
        }
        // Only a name already in use is worth another suffix; a missing folder or denied access
        // would fail the same way each time.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The replaced file's permissions carry over, so a save does not open a
// drawing that was private to others.
void keepPermissionsOf(const std::string& target, int fd) {
    // lstat does not follow a symbolic link, so a link's target lends no permissions. The mask
    // drops the set-id and sticky bits. When there is no file to replace, or another user owns it,
    // the mode given at creation stays.
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        ::fchmod(fd, info.st_mode & 0777);
}
} // namespace

// Holds a drawing while it is being checked. The roots are in file order: block table, layout
// dictionary, named objects, current layout. The objects are owned here until commit moves them
// out, so a refused image frees them with this record.
struct KoDbDwgFile::Parsed {
    std::uint64_t nextHandle = 0;
    KoDbHandle roots[4];
    std::int16_t measurement = 0;
    std::int16_t insunits = 0;
    std::map<std::uint64_t, std::unique_ptr<KoDbObject>> objects;
    std::map<std::wstring, std::vector<std::uint8_t>> storedData;
};

// The name must equal what isA()->name() gives for the created object, since image writes that
// name and parse looks it up. A second registration of a name replaces the first.
KoDbDwgFile::FiledClass::FiledClass(const wchar_t* className, CreateFunction create) {
    registry()[className] = create;
}

std::vector<std::uint8_t> KoDbDwgFile::image(const KoDbDatabase& database) {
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
    // The count stands before the objects in the stream, so the ones to write are gathered first.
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
        // Each object gets a filer of its own, so its fields go out behind a byte count and parse
        // can confine the object's reader to exactly those bytes.
        KoDbDwgFiler fields;
        object->dwgOutFields(fields);
        filer.writeBytes(fields.bytes());
    }
    filer.writeUInt32(static_cast<std::uint32_t>(database.mStoredData.size()));
    for (const auto& [name, bytes] : database.mStoredData) {
        filer.writeString(name);
        filer.writeBytes(bytes);
    }
    // The sum is computed before this call appends it, so it covers everything written so far but
    // not itself.
    filer.writeUInt32(checksum(filer.bytes().data(), filer.bytes().size()));
    return filer.takeBytes();
}

// An empty path is eRefused; the later failures are eGeneralFailure and leave the database's file
// name and modified state as they were.
Vorn::ErrorStatus KoDbDwgFile::save(KoDbDatabase& database, const std::wstring& path) {
    if (path.empty()) {
        return Vorn::eRefused;
    }
    if (kotest::saveFails()) {
        return Vorn::eGeneralFailure;
    }
    const std::vector<std::uint8_t> bytes = image(database);

    // Written beside the target and renamed over it only once it reads back
    // as a drawing that opens, so a failed or unreadable save leaves an older
    // file of that name whole.
    const std::string target = win::toUtf8(path);
    FileDescriptor file;
    std::string temporary;
    if (!createTemporaryBeside(target, file, temporary)) {
        return Vorn::eGeneralFailure;
    }
    std::vector<std::uint8_t> readBack;
    Parsed parsed;
    // Done while the file is still empty, so the drawing's bytes do not sit there under wider
    // permissions first.
    keepPermissionsOf(target, file.get());
    // The order matters and the chain stops at the first failure. fsync puts the data on disk
    // before the name can point to it, and without the seek readAll would start at the end and
    // find nothing. parse can still refuse identical bytes, for instance when an object's class is
    // not registered.
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 &&
                         ::lseek(file.get(), 0, SEEK_SET) == 0 && readAll(file.get(), readBack) &&
                         readBack == bytes && parse(readBack, parsed);
    // close stands first so that it runs even when the writing failed; the rename is reached only
    // if both went well.
    if (!file.close() || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return Vorn::eGeneralFailure;
    }
    database.mFileName = path;
    database.mDbmod = 0;
    return Vorn::eOk;
}

// Fills the record as it goes, so after false it may be half filled and must be thrown away.
bool KoDbDwgFile::parse(std::span<const std::uint8_t> image, Parsed& parsed) {
    if (image.size() < 4 || image.size() > kMaxFileBytes) {
        return false;
    }
    // The last four bytes are the checksum: in an image of 100 bytes it covers the first 96. The
    // filer below gets only those 96, so atEnd() means that nothing is left over.
    const std::size_t body = image.size() - 4;
    std::uint32_t stored = 0;
    std::memcpy(&stored, image.data() + body, 4);
    if (stored != checksum(image.data(), body)) {
        return false;
    }
    KoDbDwgFiler filer(std::vector<std::uint8_t>(image.begin(), image.begin() + body));
    if (filer.readUInt64() != kMagic || filer.readUInt32() != kVersion) {
        return false;
    }
    parsed.nextHandle = filer.readUInt64();
    for (KoDbHandle& root : parsed.roots) {
        root = filer.readHandle();
    }
    parsed.measurement = filer.readInt16();
    parsed.insunits = filer.readInt16();

    std::uint32_t objectCount = filer.readUInt32();
    // A count larger than the data ends the loop early, because the first read past the end
    // latches the failure.
    for (std::uint32_t i = 0; i < objectCount && filer.status() == KoDbDwgFiler::eOk; ++i) {
        KoDbHandle handle = filer.readHandle();
        KoDbHandle owner = filer.readHandle();
        std::wstring className = filer.readString();
        KoDbDwgFiler fields(filer.readBytes());
        auto create = registry().find(className);
        // With a next handle of 10, handles 1 to 9 are accepted, each once. The limit keeps loaded
        // handles below the counter the database carries on from.
        if (filer.status() != KoDbDwgFiler::eOk || handle.isNull() ||
            handle.value() >= parsed.nextHandle || parsed.objects.count(handle.value()) != 0 ||
            create == registry().end()) {
            return false;
        }
        std::unique_ptr<KoDbObject> object = create->second();
        // The object must use up its bytes exactly; too few or too many mean that writer and
        // reader disagree about its fields.
        if (object->dwgInFields(fields) != Vorn::eOk || fields.status() != KoDbDwgFiler::eOk ||
            !fields.atEnd()) {
            return false;
        }
        object->mHandle = handle;
        object->mOwner = owner;
        parsed.objects[handle.value()] = std::move(object);
    }
    std::uint32_t storedCount = filer.readUInt32();
    for (std::uint32_t i = 0; i < storedCount && filer.status() == KoDbDwgFiler::eOk; ++i) {
        std::wstring name = filer.readString();
        std::vector<std::uint8_t> bytes = filer.readBytes();
        // Two entries of one name: one would be lost at the next save.
        if (filer.status() == KoDbDwgFiler::eOk &&
            !parsed.storedData.emplace(std::move(name), std::move(bytes)).second) {
            return false;
        }
    }
    // The roots are checked last, when all objects are known, so commit can store them without a
    // check of its own.
    return filer.status() == KoDbDwgFiler::eOk && filer.atEnd() &&
           holds<KoDbBlockTable>(parsed.objects, parsed.roots[0]) &&
           holds<KoDbDictionary>(parsed.objects, parsed.roots[1]) &&
           holds<KoDbDictionary>(parsed.objects, parsed.roots[2]) &&
           holds<KoDbLayout>(parsed.objects, parsed.roots[3]);
}

// Has no way to report failure, so it may only be given a record that parse accepted. The file
// name is left to load.
void KoDbDwgFile::commit(KoDbDatabase& database, Parsed& parsed) {
    database.undoHistory().clear();
    database.clearSlots();
    for (auto& [handle, object] : parsed.objects) {
        object->mDatabase = &database;
        database.putSlot(handle, KoDbDatabase::Slot{std::move(object), true});
    }
    database.mNextHandle = parsed.nextHandle;
    database.mBlockTable = parsed.roots[0];
    database.mLayoutDictionary = parsed.roots[1];
    database.mNamedObjects = parsed.roots[2];
    database.mCurrentLayout = parsed.roots[3];
    database.mMeasurement = parsed.measurement;
    database.mInsunits = static_cast<KoDbUnits>(parsed.insunits);
    database.mStoredData = std::move(parsed.storedData);
    database.mDbmod = 0;
}

Vorn::ErrorStatus KoDbDwgFile::loadImage(KoDbDatabase& database,
                                         std::span<const std::uint8_t> bytes) {
    Parsed parsed;
    if (!parse(bytes, parsed)) {
        return Vorn::eOpenFailed;
    }
    // Checked whole: only now does the database change.
    commit(database, parsed);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbDwgFile::load(KoDbDatabase& database, const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    if (!readDrawingFile(win::toUtf8(path), bytes)) {
        return Vorn::eOpenFailed;
    }
    // The name changes only after success, so a failed load leaves the database tied to its
    // earlier file.
    const Vorn::ErrorStatus status = loadImage(database, bytes);
    if (status == Vorn::eOk) {
        database.mFileName = path;
    }
    return status;
}
