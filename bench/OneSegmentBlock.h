#pragma once
// A hidden-line block of one visible segment, in the documented layout, for
// the benchmarks that fill a drawing with views.

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<std::uint8_t> oneSegmentBlock() {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(128);
    for (char c : {'H', 'L', 'D', '1'})
        bytes.push_back(static_cast<std::uint8_t>(c));
    auto put = [&bytes](const auto& value) {
        std::uint8_t raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        for (std::uint8_t byte : raw)
            bytes.push_back(byte);
    };
    put(std::uint32_t{1});
    put(std::uint64_t{0});
    put(1.0);
    put(std::uint32_t{1});
    put(std::uint8_t{1});
    put(std::uint64_t{7});
    put(std::int32_t{1});
    put(std::uint32_t{23});
    for (double coordinate : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0})
        put(coordinate);
    return bytes;
}
