#pragma once
// The checksum the stand-ins' file formats end with: 32-bit FNV-1a of every
// byte before it.

#include <cstddef>
#include <cstdint>

namespace win {

inline std::uint32_t fnv1a(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

} // namespace win
