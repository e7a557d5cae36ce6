#pragma once
// Test control of the transient manager: the calls made, the drawables shown,
// the misuse it saw (a drawable added twice, an erase or update of one not
// shown), a missing manager, and a replay of the shown drawables into a draw.

#include <vector>

class KoGiDrawable;
class KoGiViewportDraw;
class KoGiWorldDraw;

namespace kotest {

struct TransientCall {
    enum Kind { add, erase, update };
    Kind kind = add;
    const KoGiDrawable* drawable = nullptr;
    int mode = 0;    // add only
    int subMode = 0; // add only
    std::vector<int> viewports;
    bool accepted = false;
};

struct ShownTransient {
    KoGiDrawable* drawable = nullptr;
    int mode = 0;
    int subMode = 0;
    std::vector<int> viewports;
};

const std::vector<TransientCall>& transientCalls();
// The drawables shown, in the order they were added.
const std::vector<ShownTransient>& shownTransients();
// Misuses include a drawable destroyed while shown (it is then dropped).
int transientMisuses();
int transientsDestroyedWhileShown();
void setTransientManagerMissing(bool missing);
// World-draws every shown drawable, in the order they were added.
void drawTransients(KoGiWorldDraw& draw);
// Draws every shown drawable in the viewport, in the order they were added.
void drawTransients(KoGiViewportDraw& draw);
// No calls, nothing shown, a manager present.
void resetTransients();

} // namespace kotest
