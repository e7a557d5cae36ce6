#pragma once
// The current viewport's display: its view set with koedSetView, the
// display coordinates of "VIEWDIR" (x across the screen, y up it, z
// towards the viewer) and the perspective graphics view of a viewport.

#include "koge/KoGePoint3d.h"

#include <vector>

inline constexpr int KOED_RT_WORLD = 0;
inline constexpr int KOED_RT_DISPLAY = 2;

// 5100 with the point in the other system; -5001 for a system the host does
// not know or a zero "VIEWDIR".
int koedTrans(const KoGePoint3d& point, int from, int to, KoGePoint3d& result);
// Centres the current viewport's view on the point with that height and
// width. 5100; -5001 for a size that is not positive.
int koedSetView(const KoGePoint3d& centre, double height, double width);
// Shows the command prompt again.
void koedPostCommandPrompt();

// A viewport's perspective view.
struct KoEdGraphicsView {
    KoGePoint3d position;
    KoGePoint3d target;
    double width = 1.0;
    double height = 1.0;
};
// The view of the viewport number (the number "CVPORT" gives); null for
// paper space (1) and numbers below it.
KoEdGraphicsView* koedGraphicsView(int viewport);

namespace kotest {
// Reset with the prompts (kotest::resetPrompts).
struct SetViewRecord {
    KoGePoint3d centre;
    double height = 0.0;
    double width = 0.0;
};
const std::vector<SetViewRecord>& setViews();
int promptReposts();
} // namespace kotest
