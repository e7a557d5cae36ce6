/*
 * Hands blocks to another process through one named mapping and two named events, and applies a
 * test's controls on the way. beginCall starts a call's numbering, send counts each block and
 * looks up its control, and every block, filler included, ends in the templated write. That write
 * waits for the empty event, fills the mapping and sets the full event, so one block at most is in
 * flight.
 */
#include "BlockChannel.h"

#include "ServerHang.h"

#include "win/Sync.h"

#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
// How long the server waits for the module to take the previous block.
constexpr DWORD kEmptyWaitMs = 30000;
} // namespace

// For a cloud host with client 1234 the name ends in "/1234"; otherwise all servers use the same
// name.
std::wstring BlockChannel::mappingName(bool cloud, std::uint32_t clientProcessId) {
    std::wstring name = L"Local_BriskenCorvaneIPC";
    if (cloud)
        name += L"/" + std::to_wstring(clientProcessId);
    return name;
}

// Both events reset themselves when a wait succeeds. The empty event starts set, so the first
// block goes out without waiting. mView is declared after mMapping and may therefore use it here.
// Failures are not reported until write finds a null member.
BlockChannel::BlockChannel(std::uint32_t clientProcessId)
    : mMapping(CreateFileMappingW(
          INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingBytes,
          mappingName(modelserver::cloudMappingFromEnvironment(), clientProcessId).c_str())),
      mFull(CreateEventW(nullptr, FALSE, FALSE, L"Local_IPCSMFullEvent")),
      mEmpty(CreateEventW(nullptr, FALSE, TRUE, L"Local_IPCSMEmptyEvent")),
      mView(mMapping ? MapViewOfFile(mMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr),
      mClientProcessId(clientProcessId), mControls(modelserver::serverBlocksFromEnvironment()),
      mFiller(modelserver::fillerBlocksFromEnvironment()) {}

BlockChannel::~BlockChannel() {
    if (mView)
        UnmapViewOfFile(mView);
    for (HANDLE handle : {mMapping, mFull, mEmpty})
        if (handle)
            CloseHandle(handle);
}

void BlockChannel::beginCall() {
    ++mCall;
    mBlock = 0;
}

template <class Fill>
HRESULT BlockChannel::write(std::uint32_t count, std::uint32_t bytes, Fill fill) {
    if (!mView || !mFull || !mEmpty)
        return E_FAIL;
    // Checked before the wait, so a refused block does not use up the empty event. The largest
    // block is 4194304 - 4 = 4194300 bytes.
    if (bytes > kMappingBytes - sizeof count)
        return E_INVALIDARG;
    if (WaitForSingleObject(mEmpty, kEmptyWaitMs) != WAIT_OBJECT_0)
        return E_FAIL;
    auto* view = static_cast<std::uint8_t*>(mView);
    std::memcpy(view, &count, sizeof count);
    if (bytes)
        fill(view + sizeof count);
    SetEvent(mFull);
    return S_OK;
}

HRESULT BlockChannel::write(const std::vector<std::uint8_t>& block) {
    const auto size = static_cast<std::uint32_t>(block.size());
    // A size over 32 bits would be cut by the cast and look small enough.
    if (block.size() != size)
        return E_INVALIDARG;
    return write(size, size, [&](std::uint8_t* to) { std::memcpy(to, block.data(), size); });
}

const kotest::ServerBlock* BlockChannel::control() const {
    for (const kotest::ServerBlock& control : mControls)
        if (control.call == mCall && control.block == mBlock)
            return &control;
    return nullptr;
}

HRESULT BlockChannel::sendFiller() {
    for (int i = 0; i < mFiller.count; ++i) {
        // Every byte of a filler block holds its index, modulo 256. Filler goes straight to write,
        // so mBlock stays put and no control applies.
        const std::uint8_t value = static_cast<std::uint8_t>(i);
        const HRESULT hr = write(mFiller.bytes, mFiller.bytes,
                                 [&](std::uint8_t* to) { std::memset(to, value, mFiller.bytes); });
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT BlockChannel::send(const std::vector<std::uint8_t>& block) {
    // Counted before the lookup, and for skipped blocks too, so the numbers follow what the call
    // produces, not what the module receives.
    ++mBlock;
    const kotest::ServerBlock* control = this->control();
    if (!control)
        return write(block);
    using kotest::BlockAction;
    switch (control->action) {
    case BlockAction::skip:
        return S_OK;
    case BlockAction::oversized:
        // Announces 4194301 bytes, one more than fits, while writing only the count; zero bytes
        // passes the size check and fill is not run.
        return write(kMappingBytes - sizeof(std::uint32_t) + 1, 0, [](std::uint8_t*) {});
    case BlockAction::delayBefore:
        std::this_thread::sleep_for(control->delay);
        return write(block);
    default:
        break;
    }
    const HRESULT written = write(block);
    if (FAILED(written))
        return written;
    switch (control->action) {
    case BlockAction::extra:
        // The repeat waits until the first copy has been taken, and is not counted as a block.
        return write(block);
    case BlockAction::failAfter:
        return E_FAIL;
    case BlockAction::delayAfter:
        std::this_thread::sleep_for(control->delay);
        return S_OK;
    // Ends the process at once, without destructors or exit handlers, after the block has been
    // delivered.
    case BlockAction::exitAfter:
        ::_exit(3);
    case BlockAction::hangAfter:
        hangUntilEnded(mClientProcessId ? static_cast<pid_t>(mClientProcessId) : ::getppid());
    default:
        return S_OK;
    }
}
