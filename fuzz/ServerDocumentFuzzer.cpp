// Feeds arbitrary bytes to the stand-in server's reader of server document
// files, which come out of drawings. The input is read as it stands and,
// since a random checksum almost never matches, once more with its own
// checksum appended, so the reader's body is reached. A document read whole
// must write a file that reads back to the same bytes, and its view tree must
// be walkable from every view.

#include "ServerDocumentFile.h"

#include "win/Checksum.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void readOne(const std::vector<std::uint8_t>& bytes) {
    ServerDocument document;
    if (FAILED(serverdocumentfile::read(bytes, document)))
        return;
    for (const auto& [id, view] : document.views)
        if (document.withDescendants(id).size() > document.views.size())
            __builtin_trap();
    const std::vector<std::uint8_t> once = serverdocumentfile::image(document);
    ServerDocument again;
    if (FAILED(serverdocumentfile::read(once, again)) || serverdocumentfile::image(again) != once)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    readOne(bytes);
    const std::uint32_t sum = win::fnv1a(data, size);
    const auto* sumBytes = reinterpret_cast<const std::uint8_t*>(&sum);
    bytes.insert(bytes.end(), sumBytes, sumBytes + sizeof sum);
    readOne(bytes);
    return 0;
}
