#pragma once
// The parent views that a description's inherited style or scale is read
// through, each read once from the drawing as it stands. A parent met again
// (views linked in a loop) or a chain deeper than any drawing's counts as a
// parent that cannot be read, so every walk ends.

#include "kodb/KoDbObjectId.h"

#include <cstddef>
#include <vector>

class KoDbViewRepInfo;

class KoCvParentViewChain {
public:
    enum Step { kNoParent, kRead, kUnreadable };

    static constexpr std::size_t kMaxDepth = 256;

    // The walk starts at the description, whose own view (if any) counts as met.
    explicit KoCvParentViewChain(const KoDbViewRepInfo& start);

    // Fills the empty parent with the description of info's parent view.
    Step readParent(const KoDbViewRepInfo& info, KoDbViewRepInfo& parent);

private:
    std::vector<KoDbObjectId> mMet;
};
