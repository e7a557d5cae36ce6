#pragma once
// The attributes of a file or folder by name.

#include <cstdint>

inline constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x1u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10u;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80u;

// INVALID_FILE_ATTRIBUTES when nothing of that name can be looked at.
std::uint32_t GetFileAttributesW(const wchar_t* path);
