#pragma once
// Geometry files: STEP (.step, .stp) and BREP (.brep). Each solid of a file
// becomes a body, numbered from a first id in the file's own order, its
// edges and faces numbered 1, 2, ... in the solid's order, so that ids stay
// the same across reads of one file. A file larger than kMaxBytes is not
// read; a STEP file must begin with its ISO-10303-21 header and end with its
// END-ISO-10303-21 line (a cut-off file does not); every solid must close
// (each edge bounds two faces, or one face twice along a seam).

#include "geomentobj/KoModelBody.h"
#include "geomentobj/KoModelFileResult.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class KoGeometryFile {
public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;

    // True for the extensions of geometry files (any case).
    static bool isGeometryFile(const std::filesystem::path& path);

    // kFileError when the file cannot be opened, kTooLarge beyond kMaxBytes,
    // kMalformedModel when it does not read or holds no solid, kOpenBody for
    // a solid that does not close. 'bodies' is left alone on failure.
    static KoModelFileResult read(const std::filesystem::path& path, std::uint64_t firstId,
                                  std::vector<KoModelBody>& bodies);
};
