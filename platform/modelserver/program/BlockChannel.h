#pragma once
// The shared memory through which the server hands hidden-line blocks to the
// module, one at a time: {u32 byte count, the bytes}. A block is written only
// while the module's empty event is set; the full event then tells the module.
// The test's block controls (modelserver/testing.h) act here, on the blocks
// of each call that writes any.

#include "modelserver/testing.h"

#include "win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class BlockChannel {
public:
    static constexpr std::uint32_t kMappingBytes = 4u << 20;

    // The mapping of a cloud-model host carries the client's process id in
    // its name, when the controls ask for it.
    explicit BlockChannel(std::uint32_t clientProcessId);
    ~BlockChannel();
    BlockChannel(const BlockChannel&) = delete;
    BlockChannel& operator=(const BlockChannel&) = delete;

    // A call that writes blocks begins; its blocks count from 1.
    void beginCall();
    // True when the controls put filler blocks in place of the call's own.
    bool fillsCalls() const { return mFiller.count > 0; }
    // The filler blocks of the call.
    HRESULT sendFiller();
    // The call's next block, as its control says. E_FAIL when the channel
    // could not be made, the module never empties it or the control fails the
    // call; E_INVALIDARG for a block larger than the mapping.
    HRESULT send(const std::vector<std::uint8_t>& block);

    static std::wstring mappingName(bool cloud, std::uint32_t clientProcessId);

private:
    // Waits for the empty event, writes the count, lets fill write `bytes`
    // bytes straight into the mapping after it, and sets the full event.
    template <class Fill>
    HRESULT write(std::uint32_t count, std::uint32_t bytes, Fill fill);
    HRESULT write(const std::vector<std::uint8_t>& block);
    const kotest::ServerBlock* control() const;

    HANDLE mMapping = nullptr;
    HANDLE mFull = nullptr;
    HANDLE mEmpty = nullptr;
    void* mView = nullptr;
    std::uint32_t mClientProcessId;
    std::vector<kotest::ServerBlock> mControls;
    modelserver::FillerBlocks mFiller;
    int mCall = 0;
    int mBlock = 0;
};
