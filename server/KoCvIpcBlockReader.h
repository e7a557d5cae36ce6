#pragma once
// The hidden-line block in a view of the model server's shared memory: a
// 32-bit little-endian byte count n at offset 0, then n bytes. The count comes
// from another process, so a block is taken only when all of it lies within
// the view.

#include "velmirobj/KoDbViewRepHiddenLineData.h"

#include <cstddef>
#include <memory>

class KoCvIpcBlockReader {
public:
    // A copy of the block in the view of viewBytes bytes; null when the view
    // cannot hold a count, or 4 + n runs past its end.
    static std::unique_ptr<KoDbViewRepHiddenLineData> read(const void* view, std::size_t viewBytes);
};
