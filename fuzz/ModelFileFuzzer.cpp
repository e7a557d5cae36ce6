// Feeds arbitrary text to the model-file reader, on its own and spliced into
// the body of a valid model, so that the body statements and the building of
// solids are reached without a seed corpus. A failed read must leave the
// model alone; a model read whole must write a text that reads back the same.

#include "geomentobj/KoModelFileReader.h"
#include "geomentobj/KoModelFileWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A block whose last face is stated after the spliced text.
constexpr std::string_view kHead = "komodel 1\nkind part\ndesign-view \"Master\" active\n"
                                   "body 1\nvertex 1 0 0 0\nvertex 2 4 0 0\nvertex 3 4 2 0\n"
                                   "vertex 4 0 2 0\nvertex 5 0 0 1\nvertex 6 4 0 1\n"
                                   "vertex 7 4 2 1\nvertex 8 0 2 1\nline 1 1 2\nline 2 2 3\n"
                                   "line 3 3 4\nline 4 4 1\nline 5 5 6\nline 6 6 7\nline 7 7 8\n"
                                   "line 8 8 5\nline 9 1 5\nline 10 2 6\nline 11 3 7\n"
                                   "line 12 4 8\nface 0 0 -1\nloop 1 2 3 4\nface 0 0 1\n"
                                   "loop 5 6 7 8\nface 0 -1 0\nloop 1 10 5 9\nface 1 0 0\n"
                                   "loop 2 11 6 10\nface 0 1 0\nloop 3 12 7 11\n";
constexpr std::string_view kTail = "\nface -1 0 0\nloop 4 9 8 12\nend\n";

void check(std::string_view text) {
    KoModelFile model;
    model.thumbnail = L"untouched";
    const KoModelFileResult read = KoModelFileReader::readText(text, model);
    if (!read.ok()) {
        if (model.thumbnail != L"untouched" || !model.bodies.empty())
            __builtin_trap();
        return;
    }
    std::string written;
    if (!KoModelFileWriter::toText(model, written).ok())
        return; // a model the format cannot carry back (the writer says so)
    KoModelFile again;
    if (!KoModelFileReader::readText(written, again).ok() || !(again == model))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check(input);
    std::string spliced(kHead);
    spliced.append(input);
    spliced.append(kTail);
    check(spliced);
    return 0;
}
