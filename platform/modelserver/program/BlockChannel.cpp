#include "BlockChannel.h"

#include "win/Sync.h"

#include <cstring>

namespace {
// How long the server waits for the module to take the previous block.
constexpr DWORD kEmptyWaitMs = 30000;
} // namespace

BlockChannel::BlockChannel()
    : mMapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingBytes,
                                  L"Local_BriskenCorvaneIPC")),
      mFull(CreateEventW(nullptr, FALSE, FALSE, L"Local_IPCSMFullEvent")),
      mEmpty(CreateEventW(nullptr, FALSE, TRUE, L"Local_IPCSMEmptyEvent")),
      mView(mMapping ? MapViewOfFile(mMapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr) {}

BlockChannel::~BlockChannel() {
    if (mView)
        UnmapViewOfFile(mView);
    for (HANDLE handle : {mMapping, mFull, mEmpty})
        if (handle)
            CloseHandle(handle);
}

HRESULT BlockChannel::write(const std::vector<std::uint8_t>& block) {
    if (!mView || !mFull || !mEmpty)
        return E_FAIL;
    const auto size = static_cast<std::uint32_t>(block.size());
    if (block.size() > kMappingBytes - sizeof size)
        return E_INVALIDARG;
    if (WaitForSingleObject(mEmpty, kEmptyWaitMs) != WAIT_OBJECT_0)
        return E_FAIL;
    auto* bytes = static_cast<std::uint8_t*>(mView);
    std::memcpy(bytes, &size, sizeof size);
    if (size)
        std::memcpy(bytes + sizeof size, block.data(), size);
    SetEvent(mFull);
    return S_OK;
}
