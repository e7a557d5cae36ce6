#pragma once
// What a host drawing holds of drawing views, read as another module reads
// it: its paper layouts in tab order, and on each the view reps with what
// they put there (viewport, border, the visible and hidden curves of the
// view's block).

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint3d.h"
#include "kout/KoString.h"

#include <cstdint>
#include <vector>

class KoDbDatabase;
class KoGeCurve3d;

namespace kohost {

struct ViewRepContent {
    KoDbHandle handle;
    int viewType = 0;
    std::uint64_t serverView = 0;
    KoDbHandle viewport;
    KoDbHandle border;
    int visible = 0;
    int hidden = 0;
};

struct LayoutContent {
    KoString name;
    KoDbObjectId layoutId;
    std::vector<ViewRepContent> viewReps;
};

// Paper layouts only: "Model" holds no views.
std::vector<LayoutContent> readDrawing(KoDbDatabase* database);

// The curve as points on it, close enough to draw: a segment's two ends, a
// polyline's vertices, arcs and splines sampled. Empty for a kind without a
// shape.
std::vector<KoGePoint3d> samplePoints(const KoGeCurve3d& curve);

} // namespace kohost
