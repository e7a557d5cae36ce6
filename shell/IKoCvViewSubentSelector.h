#pragma once
// What the document state asks of the view command layer's subentity
// selector, which links itself as its document's current selector while it
// lives. The module's selector implements it.

#include <cstdint>

class KoDbFullSubentPath;

class IKoCvViewSubentSelector {
public:
    // Flag bits for one path: 0 passes; 1 unresolved view, 2 out-of-date
    // view, 4 empty view, 8 not an edge or component of a drawing view, 16 a
    // detail view when the selector refuses them.
    virtual std::uint32_t validateSubentity(const KoDbFullSubentPath& path) = 0;
    // ORs the bits into the selector's accumulated flags.
    virtual void accumulateFlags(std::uint32_t bits) = 0;

protected:
    ~IKoCvViewSubentSelector() = default;
};
