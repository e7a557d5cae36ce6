#pragma once
// The version of the body files exchanged with the model server. The record
// layer defines it; where that layer is not present yet, the same record is
// defined here.

#if __has_include("requests/kobk/QSKVersion.h")
#include "requests/kobk/QSKVersion.h"
#else
#include <cstdint>

namespace kobk {

struct QSKVersion {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;

    bool operator==(const QSKVersion&) const = default;
};

} // namespace kobk
#endif
