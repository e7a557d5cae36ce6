#pragma once
// The logical structure of a drawing view: the bodies it shows, in the order
// they first appear in its hidden-line data. Part of the view rep's state.

#include "velmirobj/KoDbBodyInstanceRep.h"

#include <cstdint>
#include <vector>

class KoDbFieldReader;
class KoDbFieldWriter;

class KoDbViewRepLogical {
public:
    KoDbViewRepLogical() = default;
    KoDbViewRepLogical(const KoDbViewRepLogical&) = delete;
    KoDbViewRepLogical& operator=(const KoDbViewRepLogical&) = delete;

    int bodyInstanceRepLength() const { return static_cast<int>(mBodies.size()); }
    // Null outside 0 .. length - 1.
    const KoDbBodyInstanceRep* getBodyInstanceRepByIndex(int index) const;
    // Null when the view shows no body of that id.
    const KoDbBodyInstanceRep* getBodyInstanceRep(std::uint64_t bodyId) const;

private:
    friend class KoDbViewRep;
    friend class KoDbViewRepHelper;

    void write(KoDbFieldWriter& io) const;
    // The bodies read, or nothing when the filer failed.
    std::vector<KoDbBodyInstanceRep> read(KoDbFieldReader& io) const;

    std::vector<KoDbBodyInstanceRep> mBodies;
};
