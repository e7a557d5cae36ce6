// Feeds arbitrary drawing-file images to the host's drawing-file loader. The
// checksum is put right first, so the bytes reach the parser: odd first bytes
// patch a valid drawing (pairs of a 16-bit offset and a byte), even ones give
// the body itself. The loader must stay inside the bytes, and a drawing that
// loads must save an image that loads again and saves the same bytes: a
// drawing that opens always saves into a file that opens again.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The FNV-1a checksum of the body, written into the image's last 4 bytes.
void reseal(std::vector<std::uint8_t>& image) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i + 4 < image.size(); ++i)
        hash = (hash ^ image[i]) * 16777619u;
    std::memcpy(image.data() + image.size() - 4, &hash, 4);
}

const std::vector<std::uint8_t>& validImage() {
    static const std::vector<std::uint8_t> image = [] {
        KoDbDatabase drawing;
        return KoDbDwgFile::image(drawing);
    }();
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> image;
    if (data[0] & 1) {
        image = validImage();
        const std::size_t body = image.size() - 4;
        for (std::size_t i = 1; i + 3 <= size; i += 3)
            image[(data[i] | (std::size_t{data[i + 1]} << 8)) % body] = data[i + 2];
    } else {
        image.assign(data + 1, data + size);
        image.resize(image.size() + 4);
    }
    reseal(image);

    KoDbDatabase loaded(false);
    if (KoDbDwgFile::loadImage(loaded, image) != Vorn::eOk)
        return 0;
    const std::vector<std::uint8_t> saved = KoDbDwgFile::image(loaded);
    KoDbDatabase reopened(false);
    if (KoDbDwgFile::loadImage(reopened, saved) != Vorn::eOk ||
        KoDbDwgFile::image(reopened) != saved)
        __builtin_trap();
    return 0;
}
