#pragma once
// The context of the section and detail requests (types 8, 9, 10, 21): the
// view's description and what cuts it, the section line or the detail
// boundary (the curves stay the caller's), with the line's vertex and edge
// tags.

#include "requests/KoCvViewRequestContext.h"

#include <cstdint>
#include <vector>

class KoGeCurve3d;

class KoCvCutViewRequestContext : public KoCvViewRequestContext {
public:
    std::vector<KoGeCurve3d*>& cutCurves() { return mCurves; }
    std::vector<std::int32_t>& vertexTags() { return mVertexTags; }
    std::vector<std::int32_t>& edgeTags() { return mEdgeTags; }

private:
    std::vector<KoGeCurve3d*> mCurves;
    std::vector<std::int32_t> mVertexTags;
    std::vector<std::int32_t> mEdgeTags;
};
