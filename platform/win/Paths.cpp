/*
 * Finds or makes folders that belong to the calling user alone, and reads, appends to and creates
 * files without following a link at the last name. The public folder functions answer a path
 * ending in '/' or an empty string, so a caller tests for empty and then appends a name directly.
 * Reading and appending open the file first and judge the open descriptor, so the file that was
 * checked is the file that is used.
 */
#include "win/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

namespace {

std::string tempRoot() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string root =
        fromEnvironment != nullptr && fromEnvironment[0] == '/' ? fromEnvironment : "/tmp";
    // "/var/tmp//" becomes "/var/tmp"; the size test keeps a bare "/" from ending up empty.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

// lstat looks at a link itself, so a link to a good folder is refused. Mode 0750 fails too, since
// 0750 & 077 leaves 050.
bool isPrivateFolderOfOurs(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// A link count above one means the file can also be reached under another name, so it is refused.
bool isPlainFileOfOurs(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
           info.st_nlink == 1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take only part of the bytes, so the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0)
            close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

} // namespace

std::string userTempFolder() {
    return privateFolder(tempRoot() + "/kovelmir-" + std::to_string(geteuid()));
}

std::string existingUserTempFolder() {
    return existingPrivateFolder(tempRoot() + "/kovelmir-" + std::to_string(geteuid()));
}

std::string existingPrivateFolder(const std::string& path) {
    return !path.empty() && isPrivateFolderOfOurs(path) ? path + "/" : std::string();
}

std::string privateFolder(const std::string& path) {
    if (path.empty())
        return {};
    // A taken name is no failure yet: the check below decides whether the folder is accepted.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!isPrivateFolderOfOurs(path))
        return {};
    return path + "/";
}

std::string newPrivateFolder(const std::string& prefix) {
    const std::string parent = userTempFolder();
    if (parent.empty())
        return {};
    // mkdtemp replaces the six X in place, so afterwards this string holds the real name.
    std::string pattern = parent + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern + "/";
}

bool readFileBounded(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    // Non-blocking, so opening a fifo that has no writer returns at once and the type test can
    // refuse it.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > limit)
        return false;
    std::vector<std::uint8_t> read;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // A file that grows while it is read is held to the limit as well.
        if (read.size() + static_cast<std::size_t>(got) > limit)
            return false;
        read.insert(read.end(), chunk, chunk + got);
    }
    bytes = std::move(read);
    return true;
}

bool appendToFileNoFollow(const std::string& path, std::string_view bytes, std::uint64_t limit) {
    if (bytes.size() > limit)
        return false;
    // Non-blocking, so a fifo planted under the name cannot stall the caller.
    const FileDescriptor file(open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (file.get() < 0 || !isPlainFileOfOurs(file.get()))
        return false;
    // The size is read only once the lock is held, so another writer that takes the lock cannot
    // add bytes between the test and the append.
    if (flock(file.get(), LOCK_EX) != 0)
        return false;
    struct stat info {};
    if (fstat(file.get(), &info) != 0)
        return false;
    // The first test makes this subtraction unable to wrap. With a limit of 100 and 30 new bytes,
    // a file of 70 is kept and one of 71 is emptied.
    if (static_cast<std::uint64_t>(info.st_size) > limit - bytes.size() &&
        ftruncate(file.get(), 0) != 0)
        return false;
    return writeAll(file.get(), bytes); // closing the file releases the lock
}

bool createFileExclusive(const std::string& path) {
    // O_EXCL makes the test for an existing name and the creation a single step.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace win
