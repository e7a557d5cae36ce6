#pragma once
// The version of the body files exchanged with the model server.

#include <cstdint>

namespace kobk {

struct QSKVersion {
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;

    bool operator==(const QSKVersion&) const = default;
};

} // namespace kobk
