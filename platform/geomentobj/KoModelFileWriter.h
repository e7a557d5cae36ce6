#pragma once
// Writes model files in the text form that KoModelFileReader reads (see
// KoModelFileReader.h). Numbers are written so that they read back exactly.
// A model that would not read back (an empty or multi-line name, a name
// listed twice, an arc whose vertices are off its circle, ...) is refused
// with kUnsupported and nothing is written. Bodies from geometry files are
// written as the geometry statements that read them, their files named
// relative to the folder the model is written into (absolute when no folder
// is given), each followed by its faces' attributes.

#include "geomentobj/KoModelFileReader.h"

#include <filesystem>
#include <string>

class KoModelFileWriter {
public:
    static KoModelFileResult toText(const KoModelFile& model, std::string& text,
                                    const std::filesystem::path& folder = {});
    static KoModelFileResult writeFile(const std::filesystem::path& path, const KoModelFile& model);
};
