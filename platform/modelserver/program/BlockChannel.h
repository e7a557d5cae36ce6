#pragma once
// The shared memory through which the server hands hidden-line blocks to the
// module, one at a time: {u32 byte count, the bytes}. A block is written only
// while the module's empty event is set; the full event then tells the module.

#include "win/WinTypes.h"

#include <cstdint>
#include <vector>

class BlockChannel {
public:
    static constexpr std::uint32_t kMappingBytes = 4u << 20;

    BlockChannel();
    ~BlockChannel();
    BlockChannel(const BlockChannel&) = delete;
    BlockChannel& operator=(const BlockChannel&) = delete;

    // Waits for the empty event, writes the block and sets the full event.
    // E_FAIL when the channel could not be made or the module never empties
    // it; E_INVALIDARG for a block larger than the mapping.
    HRESULT write(const std::vector<std::uint8_t>& block);

private:
    HANDLE mMapping = nullptr;
    HANDLE mFull = nullptr;
    HANDLE mEmpty = nullptr;
    void* mView = nullptr;
};
