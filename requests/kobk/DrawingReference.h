#pragma once
// One external reference of a server drawing document.

#include <cstdint>
#include <string>

namespace kobk {

struct DrawingReference {
    std::uint32_t id = 0;
    std::wstring resolvedPath;
    std::wstring lastSavedPath;
    std::wstring libraryName;

    bool operator==(const DrawingReference&) const = default;
};

} // namespace kobk
