#pragma once
// The 32-bit view standard word that the server keeps for a drawing: bits 0
// to 2 set where the drawing standard's first to third flag is false, bit 3 in
// every word the module writes (a word without it is out of date), bit 4 when
// automatic view update was off as the word was written.

#include "velmirobj/KoDbViewRepStandardInfo.h"

#include <cstdint>

namespace KoCvViewStandardWord {

inline constexpr std::uint32_t kCurrent = 1u << 3;
inline constexpr std::uint32_t kManualUpdate = 1u << 4;

inline std::uint32_t encode(const KoDbViewRepStandardInfo& standard, bool manualUpdate) {
    return (standard.flag1 ? 0u : 1u) | (standard.flag2 ? 0u : 2u) | (standard.flag3 ? 0u : 4u) |
           kCurrent | (manualUpdate ? kManualUpdate : 0u);
}

// Fills the three flags of the standard from the word.
inline void decodeFlags(std::uint32_t word, KoDbViewRepStandardInfo& standard) {
    standard.flag1 = (word & 1u) ? 0u : 1u;
    standard.flag2 = (word & 2u) ? 0u : 1u;
    standard.flag3 = (word & 4u) ? 0u : 1u;
}

} // namespace KoCvViewStandardWord
