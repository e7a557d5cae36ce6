/*
 * Describes a model file as a comparable value: a word of flags for its kind, the names it offers
 * for presentation views, members and weld instances, and its representations as a nested record.
 */
#pragma once
// The server's description of one model file.

#include "requests/kobk/KoDbModelRepInfos.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kobk {

struct ViewSourceDocInfo {
    // Source flag bits; the other bits are not interpreted.
    static constexpr std::uint32_t kPart = 1u << 1;
    static constexpr std::uint32_t kAssembly = 1u << 2;
    static constexpr std::uint32_t kPresentation = 1u << 3;
    static constexpr std::uint32_t kSheetMetal = 1u << 4;
    static constexpr std::uint32_t kHasFlatPattern = 1u << 5;
    static constexpr std::uint32_t kWeldment = 1u << 6;
    static constexpr std::uint32_t kVarletModel = 1u << 7;
    static constexpr std::uint32_t kMoldryModel = 1u << 8;
    static constexpr std::uint32_t kMultiBody = 1u << 9;

    // Several bits can be set at once: a sheet metal part with a flat pattern has 0x02, 0x10 and
    // 0x20, together 0x32. Test single bits rather than comparing the whole word.
    std::uint32_t sourceFlags = 0;
    std::vector<std::wstring> presentationViews;
    std::wstring activePresentationView;
    std::vector<std::wstring> members;
    std::wstring defaultMember;
    std::vector<std::wstring> weldInstances;
    KoDbModelRepInfos representations;

    // Includes the nested representations and the uninterpreted flag bits.
    bool operator==(const ViewSourceDocInfo&) const = default;
};

} // namespace kobk
