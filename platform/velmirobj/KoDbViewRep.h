#pragma once
// The numberings of a drawing view that other objects of the library and the
// module share. The view-rep database object itself is not part of the
// stand-in yet; these enumerations are what callers pass about.

#include <cstdint>

class KoDbViewRep {
public:
    enum SourceType : std::int32_t { kFile = 1, kMerrow = 2, kModelSpace = 3 };
    enum ViewType : std::int32_t {
        kBaseView = 0,
        kOtherView = 1,
        kDetailView = 2,
        kSectionView = 3,
        kProjectedView = 4,
    };
    // 0 to 21; 20 is a custom orientation.
    enum ViewOrientType : std::int32_t { kCustomOrient = 20, kLastOrient = 21 };
    // The server's hidden-line style byte, zero-extended.
    enum ViewStyleType : std::uint32_t {};
};
