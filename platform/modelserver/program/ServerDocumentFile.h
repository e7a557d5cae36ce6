#pragma once
// The file of a server drawing document. Little-endian:
//   "KBDR"                     magic
//   u32 n                      stream count, then n streams:
//     string name              (u32 UTF-16 count + units)
//     u32 size, size bytes
// Streams: "Document" (the document's state, below) and, when the module put
// one there, "Redirections" (u32 byte count, then UTF-16 text). A file that
// does not follow the format is refused whole.

#include "ServerDocument.h"

#include "win/WinTypes.h"

#include <string>

namespace serverdocumentfile {

// Writes the document; E_FAIL when the file cannot be written.
HRESULT save(const ServerDocument& document, const std::wstring& path);
// Reads a document (its id is left to the caller); kSourceCannotOpen when the
// file cannot be read, kInvalidInputFile when it is not of this format.
HRESULT open(const std::wstring& path, ServerDocument& document);

} // namespace serverdocumentfile
