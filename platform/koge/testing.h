#pragma once
// Test control of the geometry stand-in: its only global state is the
// library-wide tolerance.

#include "koge/KoGeTol.h"

namespace kotest {

inline void resetGeometry() {
    KoGeContext::gTol = KoGeTol();
}

} // namespace kotest
