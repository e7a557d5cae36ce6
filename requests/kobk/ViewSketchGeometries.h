#pragma once
// The curves of a view sketch or section line with their tags. The record does
// not own the curves: whoever built the list deletes them.

#include <cstdint>
#include <vector>

class KoGeCurve3d;

namespace kobk {

struct ViewSketchGeometries {
    std::vector<KoGeCurve3d*> curves;
    std::vector<std::int32_t> edgeTags;
    std::vector<std::int32_t> vertexTags;
};

} // namespace kobk
