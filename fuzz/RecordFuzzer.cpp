// Feeds arbitrary bytes to one record reader (chosen at build time). The
// reader must stay inside the bytes, and a record it read whole must write an
// image that reads back whole and writes the same bytes again.

#include "RecordCodecs.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const korvfuzz::Recode recode = korvfuzz::recodeFor(KORV_FUZZ_READER);
    if (!recode)
        __builtin_trap();

    kobk::ByteCursor in(data, size);
    kobk::ByteCursor once;
    recode(in, once);
    if (in.position() > size)
        __builtin_trap();
    if (in.failed())
        return 0;
    if (once.failed())
        __builtin_trap();

    kobk::ByteCursor again(once.data(), once.size());
    kobk::ByteCursor twice;
    recode(again, twice);
    if (again.failed() || again.remaining() != 0 || twice.size() != once.size() ||
        (once.size() > 0 && std::memcmp(twice.data(), once.data(), once.size()) != 0))
        __builtin_trap();
    return 0;
}
