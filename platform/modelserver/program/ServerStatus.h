#pragma once
// The server's own failure codes: HRESULTs of facility 4 (FACILITY_ITF) whose
// low 16 bits say what happened.

#include "win/WinTypes.h"

#include <cstdint>

namespace serverstatus {

constexpr HRESULT itf(std::uint16_t code) {
    return static_cast<HRESULT>(0x80040000u | code);
}

inline constexpr HRESULT kSourceUnresolved = itf(5001);
inline constexpr HRESULT kSourceCannotOpen = itf(5004);
inline constexpr HRESULT kInvalidInputFile = itf(5005);
inline constexpr HRESULT kDocumentEmpty = itf(5006);
inline constexpr HRESULT kMemberFileUnavailable = itf(5007);

} // namespace serverstatus
