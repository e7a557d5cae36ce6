#pragma once
// Reads model files of our format. The text is UTF-8, one statement a line;
// blank lines and lines starting with '#' are skipped; words are separated by
// spaces or tabs; names are in double quotes (\" and \\ inside them);
// numbers are written in the C locale.
//
//   komodel 1                            first statement: format and version
//   kind <kind>                          exactly once: part, assembly, presentation,
//                                        sheet-metal, weldment, varlet or moldry
//   flat-pattern                         at most once: the model has a flat pattern
//   thumbnail "<path>"                   at most once
//   design-view "<name>" [active]        representation lists, in file order; at
//   positional-rep "<name>" [active]     most one name of a list is active (for
//   level-of-detail "<name>" [active]    members: the default member)
//   presentation-view "<name>" [active]
//   member "<name>" [active]
//   weld-instance "<name>"
//   body <u64 id>                        opens a body; ids are unique in the file
//     vertex <u32 id> <x> <y> <z>
//     line <i32 id> <start vertex> <end vertex>
//     arc <i32 id> <start vertex> <end vertex> <cx> <cy> <cz> <nx> <ny> <nz>
//                                        counter-clockwise about the normal (n) from
//                                        start to end around the centre (c); the same
//                                        vertex twice makes a full circle
//     face <nx> <ny> <nz>                a planar face with its outward normal
//     loop <edge id> ...                 a loop of the last face; the first is the outer one
//     attribute "<name>" <i32> ...       a named integer attribute of the last face
//   end                                  closes the body
//
// Vertex and edge ids are unique in their body; an edge names vertices and a
// loop names edges stated before it in the same body. A line joins two
// distinct points; an arc has a non-zero normal and radius, and both its
// vertices lie at the same distance from the centre in the plane of the
// normal; a loop is closed (every vertex is the end of exactly two of its edge
// ends) and names an edge at most once.
//
// A malformed file gives kMalformedModel with the line number and what is
// wrong; the output model is then left as it was.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelFile.h"

#include <filesystem>
#include <string>
#include <string_view>

struct KoModelFileResult {
    KoKernel::Status status = KoKernel::Status::kOk;
    // 1-based line of the fault; 0 when the fault is not on one line.
    int line = 0;
    std::string message;

    bool ok() const { return status == KoKernel::Status::kOk; }
};

class KoModelFileReader {
public:
    static KoModelFileResult readText(std::string_view text, KoModelFile& model);
    static KoModelFileResult readFile(const std::filesystem::path& path, KoModelFile& model);
};
