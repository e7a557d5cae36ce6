#pragma once
// Reading the host's 16-bit system variables.

#include <cstdint>
#include <optional>

namespace KoCv {

// Empty when the variable cannot be read (unknown, or no current document).
std::optional<std::int16_t> readShortVariable(const wchar_t* name);

} // namespace KoCv
