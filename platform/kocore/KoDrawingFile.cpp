/*
 * Converts the name to UTF-8 and asks the file system; a folder, an empty name or a failed query
 * answers false.
 */
#include "kocore/KoDrawingFile.h"

#include "win/Utf16.h"

#include <filesystem>
#include <system_error>

namespace kocore {

bool drawingFileExists(const std::wstring& fileName) {
    if (fileName.empty())
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(win::toUtf8(fileName), error);
}

} // namespace kocore
