#pragma once
// Whether a document's name names a drawing file on disk.

#include <string>

namespace kocore {
bool drawingFileExists(const std::wstring& fileName);
} // namespace kocore
