#pragma once
// One hidden-line block as a back end handed it over (the byte format is
// KoHiddenLineBlock's), held in a copy of its own. Plain memory: it is made on
// the transfer's reader thread, where nothing of the database may be touched.

#include <cstddef>
#include <cstdint>
#include <vector>

class KoDbViewRepHiddenLineData {
public:
    // Copies count bytes; a null pointer copies nothing.
    KoDbViewRepHiddenLineData(const std::uint8_t* bytes, std::size_t count)
        : mBytes(bytes ? std::vector<std::uint8_t>(bytes, bytes + count)
                       : std::vector<std::uint8_t>()) {}

    const std::uint8_t* data() const { return mBytes.data(); }
    std::size_t size() const { return mBytes.size(); }

private:
    std::vector<std::uint8_t> mBytes;
};
