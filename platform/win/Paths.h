#pragma once
// The per-user temporary folder and the no-follow append used for files that
// live under fixed names in it.

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

// The calling user's private temporary folder, ending in '/': the folder
// "kovelmir-<uid>" under TMPDIR (when it is an absolute path) or /tmp, made
// with mode 0700 when missing. Empty when it cannot be made, or when what is
// there is not a real folder of this user that only this user can enter.
std::string userTempFolder();

// Appends the bytes to the file, creating it with mode 0600. A symbolic link
// planted under the name is not followed, anything but a single-linked regular
// file of this user is refused, and the file is locked exclusively while the
// bytes go in, so entries of concurrent writers do not interleave. A file that
// would grow past the limit drops its older content first and starts again
// with the bytes; bytes longer than the limit are not written. False when the
// bytes could not all be written.
bool appendToFileNoFollow(const std::string& path, std::string_view bytes,
                          std::uint64_t limit = UINT64_MAX);

} // namespace win
