#pragma once
// The style of detail views.

#include <cstdint>

class KoDbDetailViewStyle {
public:
    // How the detail view's boundary meets the model.
    enum ModelEdge : std::int32_t {
        kSmooth = 0,
        kSmoothWithBorder = 1,
        kSmoothWithConnectionLine = 2,
        kJagged = 3,
    };
};
