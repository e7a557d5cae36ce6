/*
 * Answers attributes from a file's stat type and from whether this process may write to it.
 */
#include "win/FileAttributes.h"

#include "win/Utf16.h"

#include <sys/stat.h>
#include <unistd.h>

std::uint32_t GetFileAttributesW(const wchar_t* path) {
    if (path == nullptr || *path == L'\0')
        return INVALID_FILE_ATTRIBUTES;
    const std::string name = win::toUtf8(path);
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0)
        return INVALID_FILE_ATTRIBUTES;
    std::uint32_t attributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0u;
    if (::access(name.c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL stands alone: a writable folder gives 0x10, a read-only one 0x11, a writable file
    // 0x80.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}
