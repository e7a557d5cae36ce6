/*
 * Holds three lists of names, each with the name of its active entry, as a plain value; equality
 * also depends on the order within the lists.
 */
#pragma once
// The representations one model file offers.

#include <string>
#include <vector>

namespace kobk {

struct KoDbModelRepInfos {
    std::vector<std::wstring> designViews;
    std::wstring activeDesignView;
    std::vector<std::wstring> positionalRepresentations;
    std::wstring activePositionalRepresentation;
    std::vector<std::wstring> levelsOfDetail;
    std::wstring activeLevelOfDetail;

    void clear();
    bool operator==(const KoDbModelRepInfos&) const = default;
};

} // namespace kobk
