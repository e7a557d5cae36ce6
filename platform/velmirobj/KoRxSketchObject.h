#pragma once
// A sketch of a drawing view, named by its 16-bit tag within the view.

#include <cstdint>

class KoRxSketchObject {
public:
    explicit KoRxSketchObject(std::int16_t tag) : mTag(tag) {}

    std::int16_t sketchTag() const { return mTag; }

private:
    std::int16_t mTag;
};
