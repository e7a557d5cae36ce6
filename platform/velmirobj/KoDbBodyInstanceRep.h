#pragma once
// One body shown by a drawing view: the body's id in the view's model.

#include <cstdint>

class KoDbBodyInstanceRep {
public:
    explicit KoDbBodyInstanceRep(std::uint64_t id) : mId(id) {}
    std::uint64_t id() const { return mId; }

private:
    std::uint64_t mId;
};
