#pragma once
// The host's transient graphics: drawables shown over the drawing without
// entering it, each in a drawing mode and on a list of viewports (by number).

#include "kout/KoArray.h"

class KoGiDrawable;

enum KoGiTransientDrawingMode : int {
    kKoGiMain = 0,
    kKoGiSprite = 1,
    kKoGiDirectShortTerm = 2,
    kKoGiHighlight = 3,
    kKoGiDirectTopmost = 4,
};

class KoGiTransientManager {
public:
    // False for null or a drawable already shown.
    bool addTransient(KoGiDrawable* drawable, KoGiTransientDrawingMode mode, int subDrawingMode,
                      const KoArray<int>& viewportNumbers);
    // False for a drawable that is not shown.
    bool eraseTransient(KoGiDrawable* drawable, const KoArray<int>& viewportNumbers);
    // Draws a shown drawable again, on the viewports given.
    void updateTransient(KoGiDrawable* drawable, const KoArray<int>& viewportNumbers);
};

// Null when the host has no transient manager (a test can make it so).
KoGiTransientManager* kogiGetTransientManager();
