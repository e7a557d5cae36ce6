// Writes the seed corpus of the fuzz programs: one valid image per sample
// record, in <folder>/<reader>/<sample>.bin. A sample named like "Curve23"
// seeds the reader "Curve".

#include "RecordCodecs.h"
#include "RecordSamples.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    // argv[0] is the program itself, so two entries mean exactly one folder. Exit code 2 marks
    // wrong usage, 1 a failed write.
    if (argc != 2) {
        std::cerr << "usage: fuzz_seed_corpus <folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    int written = 0;
    for (const kobktest::RecordCase& recordCase : kobktest::recordCases()) {
        std::string reader = recordCase.name;
        // Only trailing digits go: "A2B7" would become "A2B". The cast is needed because
        // std::isdigit is undefined for negative char values.
        while (!reader.empty() && std::isdigit(static_cast<unsigned char>(reader.back())))
            reader.pop_back();
        // A sample whose record has no fuzz reader is passed over and not counted.
        if (!korvfuzz::recodeFor(reader))
            continue;
        const std::filesystem::path folder = root / reader;
        // An existing folder is no error, so samples of one reader share it.
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> image = kobktest::imageOf(recordCase);
        std::ofstream file(folder / (recordCase.name + ".bin"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        // A failed open shows up here too, since the stream stays failed through write().
        if (!file) {
            std::cerr << "cannot write " << (folder / recordCase.name).string() << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << written << " seed images in " << root.string() << "\n";
    return 0;
}
