#pragma once
// The file of a server drawing document. Little-endian:
//   "KBDR"                     magic
//   u32 n                      stream count, then n streams:
//     string name              (u32 UTF-16 count + units)
//     u32 size, size bytes
//   u32 FNV-1a checksum of every byte before it
// Streams: "Document" (the document's state, below) and, when the module put
// one there, "Redirections" (u32 byte count, then UTF-16 text). A file comes
// from a drawing, so it is outside input: one that does not follow the
// format, is larger than kMaxFileBytes, or describes a document that cannot
// be (an id twice, a view that is its own ancestor, a next id not above the
// ids in use) is refused whole.

#include "ServerDocument.h"

#include "win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace serverdocumentfile {

// The bytes of the document's file.
std::vector<std::uint8_t> image(const ServerDocument& document);
// Writes the document; E_FAIL when the file cannot be written.
HRESULT save(const ServerDocument& document, const std::wstring& path);
inline constexpr std::size_t kMaxFileBytes = 256u << 20;

// Reads a document (its id is left to the caller); kSourceCannotOpen when the
// file cannot be read, kInvalidInputFile when it is refused.
HRESULT open(const std::wstring& path, ServerDocument& document);
// The same for the bytes of a file.
HRESULT read(const std::vector<std::uint8_t>& bytes, ServerDocument& document);

} // namespace serverdocumentfile
