#pragma once
// The per-user temporary folder, the private folders made in it, and the
// no-follow file access used for files that live under fixed names there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The calling user's private temporary folder, ending in '/': the folder
// "kovelmir-<uid>" under TMPDIR (when it is an absolute path) or /tmp, made
// with mode 0700 when missing. Empty when it cannot be made, or when what is
// there is not a real folder of this user that only this user can enter.
std::string userTempFolder();

// A folder only this user can enter: made fresh with mode 0700, or, when the
// name is taken, accepted only as a real folder (not a link) owned by this
// user with no access for anyone else. Answers the path ending in '/', or
// empty when the folder cannot be made or what is there is refused.
std::string privateFolder(const std::string& path);

// The same two folders as they are, made by neither: empty when the folder
// is not there (or is refused), so that what only lets go of a folder's
// content never brings a removed folder back.
std::string existingUserTempFolder();
std::string existingPrivateFolder(const std::string& path);

// A new private folder with a name no one can guess ("<prefix>XXXXXX") in the
// user's temporary folder; empty when it cannot be made.
std::string newPrivateFolder(const std::string& prefix);

// Reads a whole regular file of at most `limit` bytes (a link planted under
// the name is not followed). False, with `bytes` untouched, when the file
// cannot be read, is not a regular file or is larger than the limit.
bool readFileBounded(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes);

// Appends the bytes to the file, creating it with mode 0600. A symbolic link
// planted under the name is not followed, anything but a single-linked regular
// file of this user is refused, and the file is locked exclusively while the
// bytes go in, so entries of concurrent writers do not interleave. A file that
// would grow past the limit drops its older content first and starts again
// with the bytes; bytes longer than the limit are not written. False when the
// bytes could not all be written.
bool appendToFileNoFollow(const std::string& path, std::string_view bytes,
                          std::uint64_t limit = UINT64_MAX);

// Makes a new empty file of mode 0600 under the name; false when anything,
// a link included, is there already or the file cannot be made.
bool createFileExclusive(const std::string& path);

} // namespace win
