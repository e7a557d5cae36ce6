#pragma once
// The next hidden-line block the server writes into the shared memory, taken
// as the module's single read takes it: wait for the full event, copy the
// bytes after the count, set the empty event. False on a time-out.

#include "win/Sync.h"

#include <cstdint>
#include <cstring>
#include <vector>

inline bool readServerBlockBytes(std::vector<std::uint8_t>& block, DWORD timeoutMs = 10000) {
    const HANDLE full = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local_IPCSMFullEvent");
    const HANDLE empty = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local_IPCSMEmptyEvent");
    bool read = false;
    if (full && empty && WaitForSingleObject(full, timeoutMs) == WAIT_OBJECT_0) {
        const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Local_BriskenCorvaneIPC");
        const auto* view =
            static_cast<const std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
        if (view) {
            std::uint32_t size = 0;
            std::memcpy(&size, view, sizeof size);
            block.assign(view + sizeof size, view + sizeof size + size);
            read = true;
            UnmapViewOfFile(view);
        }
        CloseHandle(mapping);
        SetEvent(empty);
    }
    for (HANDLE handle : {full, empty})
        if (handle)
            CloseHandle(handle);
    return read;
}
