#pragma once
// The context of the section and detail requests (types 8, 9, 10, 21): the
// view's description and what cuts it, the section line or the detail
// boundary, with the section line's vertex tags (A) and edge tags (B). The
// caller fills all three; the curves stay the caller's.

#include <cstdint>

#include "kout/KoArray.h"
#include "requests/KoCvViewRequestContext.h"

class KoGeCurve3d;

class KoCvCutViewRequestContext : public KoCvViewRequestContext {
public:
    using Curves = KoArray<KoGeCurve3d*>;
    using Tags = KoArray<std::int32_t>;

    Curves& cutCurves() { return mCurves; }
    const Curves& cutCurves() const { return mCurves; }
    Tags& vertexTags() { return mVertexTags; }
    const Tags& vertexTags() const { return mVertexTags; }
    Tags& edgeTags() { return mEdgeTags; }
    const Tags& edgeTags() const { return mEdgeTags; }

private:
    Curves mCurves;
    Tags mVertexTags;
    Tags mEdgeTags;
};
