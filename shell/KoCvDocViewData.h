#pragma once
// A document's view data: an opaque block owned by the module that implements
// IKoVelmirHost. This module only keeps zeroed, stable storage per document.

#include <array>
#include <cstddef>

struct KoCvDocViewData {
    std::array<std::byte, 464> bytes{};
};
