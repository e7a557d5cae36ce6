#pragma once
// The attributes the next geometry of a draw is drawn with.

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbObjectId.h"

#include <cstdint>

// Line weights in hundredths of a millimetre; the host's special values below 0.
enum KoDbLineWeight : std::int32_t {
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWt000 = 0,
    kLnWt100 = 100,
};

class KoGiSubEntityTraits {
public:
    virtual ~KoGiSubEntityTraits() = default;
    // A colour index of the host's palette (256 by layer, 0 by block).
    virtual void setColor(std::uint16_t colorIndex) = 0;
    virtual std::uint16_t color() const = 0;
    virtual void setLineWeight(KoDbLineWeight weight) = 0;
    virtual KoDbLineWeight lineWeight() const = 0;
    virtual void setLineType(const KoDbObjectId& linetypeId) = 0;
    virtual KoDbObjectId lineType() const = 0;
    // A colour of any method; a draw that keeps only palette indexes ignores it.
    virtual void setTrueColor(const KoCmEntityColor&) {}
    virtual KoCmEntityColor trueColor() const { return KoCmEntityColor::byIndex(color()); }
    // 1: polygons are filled always; 2: never.
    virtual void setFillType(int) {}
    virtual int fillType() const { return 2; }
};
