/*
 * Converts points between world and display coordinates, and keeps the views, prompt reposts and
 * graphics views of the host in the shared prompt state. koedTrans rebuilds the display axes from
 * "VIEWDIR" on each call, so a changed view direction takes effect at once. koedSetView only
 * appends a record, which kotest::setViews reads back; it does not touch "VIEWDIR" or the graphics
 * views.
 */
#include "kocore/KoEdView.h"

#include "kocore/KoEdFunctions.h"
#include "kocore/PromptHostState.h"
#include "koge/KoGeVector3d.h"
#include "kout/VornStatus.h"

namespace {

// The display axes of the current view direction; false for a zero one.
bool displayAxes(KoGeVector3d& x, KoGeVector3d& y, KoGeVector3d& z) {
    KoRbValue direction;
    if (koedGetVar(L"VIEWDIR", &direction) != Vorn::eNormal)
        return false;
    z = KoGeVector3d(direction.point[0], direction.point[1], direction.point[2]);
    if (z.isZeroLength())
        return false;
    z.normalize();
    // World Z cross z gives a horizontal x. VIEWDIR (0,-1,0) gives x (1,0,0) and y (0,0,1).
    x = KoGeVector3d(0, 0, 1).crossProduct(z);
    // Looking straight along world Z makes the cross product zero, so x is fixed to world X;
    // normalizing needs a length.
    if (x.isZeroLength())
        x = KoGeVector3d(1, 0, 0);
    x.normalize();
    y = z.crossProduct(x);
    return true;
}

} // namespace

int koedTrans(const KoGePoint3d& point, int from, int to, KoGePoint3d& result) {
    KoGeVector3d x;
    KoGeVector3d y;
    KoGeVector3d z;
    // Checked before the systems are compared, so even a conversion to the same system fails on a
    // zero direction.
    if (!displayAxes(x, y, z))
        return Vorn::eError;
    const KoGeVector3d p = point.asVector();
    if (from == to && (from == KOED_RT_WORLD || from == KOED_RT_DISPLAY)) {
        result = point;
    } else if (from == KOED_RT_WORLD && to == KOED_RT_DISPLAY) {
        result = KoGePoint3d(p.dotProduct(x), p.dotProduct(y), p.dotProduct(z));
    } else if (from == KOED_RT_DISPLAY && to == KOED_RT_WORLD) {
        // The axes are orthonormal, so summing them weighted by the coordinates undoes the dot
        // products above.
        const KoGeVector3d world = x * point.x + y * point.y + z * point.z;
        result = KoGePoint3d(world.x, world.y, world.z);
    } else {
        return Vorn::eError;
    }
    return Vorn::eNormal;
}

int koedSetView(const KoGePoint3d& centre, double height, double width) {
    // Written as a negation so that NaN is refused too.
    if (!(height > 0.0) || !(width > 0.0))
        return Vorn::eError;
    kocore::promptHostState().setViews.push_back({centre, height, width});
    return Vorn::eNormal;
}

void koedPostCommandPrompt() {
    ++kocore::promptHostState().promptReposts;
}

KoEdGraphicsView* koedGraphicsView(int viewport) {
    if (viewport < 2)
        return nullptr;
    return &kocore::promptHostState().graphicsViews[viewport];
}

namespace kotest {

const std::vector<SetViewRecord>& setViews() {
    return kocore::promptHostState().setViews;
}

int promptReposts() {
    return kocore::promptHostState().promptReposts;
}

} // namespace kotest
