#pragma once
// Reads model files. A model file of ours (.kmodel) is UTF-8 text, one
// statement a line; blank lines and lines starting with '#' are skipped;
// words are separated by spaces or tabs; names are in double quotes (\" and
// \\ inside them); numbers are written in the C locale.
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
//   geometry "<file>" [<u64 first id>]   the solids of a STEP (.step, .stp) or BREP
//                                        (.brep) file, relative to the model file's
//                                        folder, as bodies numbered from the first
//                                        id (1 when not given) in the file's order
//   face-attribute <u64 body id> <u32 face> "<name>" <i32> ...
//                                        a named integer attribute of face <face>
//                                        (from 1, in the solid's order) of a body
//                                        read by an earlier geometry statement
//   body-version <u32>                   at most once: the version of the body files
//                                        the geometry statements name, as 10 x major
//                                        + minor (not 0)
//   body <u64 id>                        opens a body stated inline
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
// Body ids are unique in the file. Vertex and edge ids are unique in their
// body; an edge names vertices and a loop names edges stated before it in the
// same body. A line joins two distinct points; an arc has a non-zero normal
// and radius, and both its vertices lie at the same distance from the centre
// in the plane of the normal; a loop is one closed chain of edges and names an
// edge at most once. An inline body's faces must close into a solid (see
// KoSolidBuilder.h): a body that does not is refused with kOpenBody on the
// line of its 'body' statement.
//
// A bare geometry file (.step, .stp, .brep) is a model file too: a part, or an
// assembly when it holds several solids, its bodies numbered from 1, with the
// representations design view, positional representation and level of detail
// "Master", each active.
//
// A malformed file gives kMalformedModel with the line number and what is
// wrong; a file or text beyond kMaxBytes gives kTooLarge and is not read. The
// output model is left as it was on any failure. Reading takes time linear
// in the file's size.

#include "geomentobj/KoModelFile.h"
#include "geomentobj/KoModelFileResult.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class KoModelFileReader {
public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;

    // 'folder' is where the files that geometry statements name are found; a
    // text without one cannot name any.
    static KoModelFileResult readText(std::string_view text, KoModelFile& model,
                                      const std::filesystem::path& folder = {});
    static KoModelFileResult readFile(const std::filesystem::path& path, KoModelFile& model);
};
