#pragma once
// A picture of a drawing's current paper layout as the drawing holds it: the
// paper, each view's viewport and border, and the curves of its block placed
// through the viewport, visible lines solid and hidden lines dashed.

#include <string>

class KoDbDatabase;

namespace kohost {

// False (nothing written, or what was written removed) when the drawing has
// no paper layout or the file cannot be written.
bool writeLayoutSvg(KoDbDatabase* database, const std::string& path);

} // namespace kohost
