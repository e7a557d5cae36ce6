/*
 * Finds a view's bodies by position or by id, and files them as a bare list of ids from which
 * reading builds the bodies anew.
 */
#include "velmirobj/KoDbViewRepLogical.h"

#include "velmirobj/KoDbFieldIo.h"

const KoDbBodyInstanceRep* KoDbViewRepLogical::getBodyInstanceRepByIndex(int index) const {
    return index >= 0 && index < bodyInstanceRepLength() ? &mBodies[static_cast<std::size_t>(index)]
                                                         : nullptr;
}

const KoDbBodyInstanceRep* KoDbViewRepLogical::getBodyInstanceRep(std::uint64_t bodyId) const {
    for (const KoDbBodyInstanceRep& body : mBodies)
        if (body.id() == bodyId)
            return &body;
    return nullptr;
}

void KoDbViewRepLogical::write(KoDbFieldWriter& io) const {
    std::vector<std::uint64_t> ids;
    for (const KoDbBodyInstanceRep& body : mBodies)
        ids.push_back(body.id());
    io(ids);
}

std::vector<KoDbBodyInstanceRep> KoDbViewRepLogical::read(KoDbFieldReader& io) const {
    std::vector<std::uint64_t> ids;
    io(ids);
    // The bodies go into a list of their own, not into mBodies, so a failed read gives an empty
    // result and leaves the current bodies alone.
    std::vector<KoDbBodyInstanceRep> bodies;
    if (io.ok())
        for (std::uint64_t id : ids)
            bodies.emplace_back(id);
    return bodies;
}
