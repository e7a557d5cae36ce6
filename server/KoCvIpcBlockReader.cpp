#include "server/KoCvIpcBlockReader.h"

#include <cstdint>
#include <cstring>

std::unique_ptr<KoDbViewRepHiddenLineData> KoCvIpcBlockReader::read(const void* view,
                                                                    std::size_t viewBytes) {
    std::uint32_t count = 0;
    if (!view || viewBytes < sizeof count)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(view);
    // Read once: the writer could change it between a check and a second read.
    std::memcpy(&count, bytes, sizeof count);
    if (count > viewBytes - sizeof count)
        return nullptr;
    return std::make_unique<KoDbViewRepHiddenLineData>(bytes + sizeof count, count);
}
