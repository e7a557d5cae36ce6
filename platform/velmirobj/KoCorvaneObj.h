#pragma once
// Names of the drawing-view library shared by several of its classes.

#include <cstdint>

namespace KoCorvaneObj {

// Where a projected view sits around its parent; the diagonal zones are 2, 4,
// 6 and 8.
enum ViewRepZoneType : std::int32_t {
    kUndefined = -1,
    kCenter = 0,
    kRight = 1,
    kTopRight = 2,
    kTop = 3,
    kTopLeft = 4,
    kLeft = 5,
    kBottomLeft = 6,
    kBottom = 7,
    kBottomRight = 8,
};

} // namespace KoCorvaneObj
