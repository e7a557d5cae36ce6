// Feeds arbitrary mapping images to the module's reader of the model server's
// shared memory (a byte count n, then n bytes, in a view of the image's size)
// and the block it takes to the hidden-line decoder, as a view rep would get
// it. The input is taken as a whole image, and also as the curves of a block
// behind a valid head, so the decoder's depths are reached without a corpus.
// Nothing may be read outside the view; a block is taken exactly when it lies
// within the view, and a block the decoder refuses leaves its output alone.

#include "geomentobj/KoHiddenLineBlock.h"
#include "server/KoCvIpcBlockReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void check(const std::vector<std::uint8_t>& image) {
    // A heap block of exactly the view's size, so any read past it is caught.
    const std::size_t size = image.size();
    std::unique_ptr<std::uint8_t[]> view(new std::uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(view.get(), image.data(), size);
    const auto block = KoCvIpcBlockReader::read(view.get(), size);

    std::uint32_t count = 0;
    const bool fits = size >= sizeof count && (std::memcpy(&count, image.data(), sizeof count),
                                               count <= size - sizeof count);
    if (fits != (block != nullptr))
        std::abort();
    if (!block)
        return;
    if (block->size() != count ||
        (count && std::memcmp(block->data(), image.data() + sizeof count, count) != 0))
        std::abort();

    KoHiddenLineBlock decoded;
    decoded.viewKey = 0xFEEDFACE;
    if (KoHiddenLineBlock::fromBytes(block->data(), block->size(), decoded) !=
            KoKernel::Status::kOk &&
        (decoded.viewKey != 0xFEEDFACE || !decoded.curves.empty()))
        std::abort();
}

template <class T>
void append(std::vector<std::uint8_t>& out, T value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(std::vector<std::uint8_t>(data, data + size));

    // The input as the curves of a version 2 block whose count fits the view;
    // the first byte leaves that much of the view after the block.
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> image(4);
    image.insert(image.end(), {'H', 'L', 'D', '1'});
    append<std::uint32_t>(image, KoHiddenLineBlock::kVersion);
    append<std::uint64_t>(image, 42);
    append<double>(image, 1.0);
    image.insert(image.end(), data + 1, data + size);
    const auto count = static_cast<std::uint32_t>(image.size() - 4);
    std::memcpy(image.data(), &count, sizeof count);
    image.resize(image.size() + data[0] % 8);
    check(image);
    return 0;
}
