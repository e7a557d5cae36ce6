#pragma once
// The host's world draw: an object's view-independent drawing. The slot order
// is the host's: context is the fifteenth operation (counted from 1, the
// destructor first).

#include <cstdint>

class KoGiContext;
class KoGiSubEntityTraits;
class KoGiWorldGeometry;

class KoGiWorldDraw {
public:
    enum RegenType : std::int32_t { kStandardDisplay = 2, kHideOrShade = 3, kRender = 4 };

    virtual ~KoGiWorldDraw() = default;                              // 1
    virtual RegenType regenType() const { return kStandardDisplay; } // 2
    virtual bool regenAbort() const { return false; }                // 3
    virtual KoGiSubEntityTraits& subEntityTraits() const = 0;        // 4
    virtual const KoGiWorldGeometry& rawGeometry() const = 0;        // 5
    virtual bool isDragging() const { return false; }                // 6
    virtual double deviation(int type, double) const {               // 7
        return type == 0 ? 0.5 : 0.0;
    }
    virtual std::uint32_t numberOfIsolines() const { return 4; } // 8
    virtual const KoGiWorldGeometry& geometry() const = 0;       // 9
    virtual bool isPlotting() const { return false; }            // 10
    virtual bool isShadedMode() const { return false; }          // 11
    virtual bool isFlushing() const { return false; }            // 12
    virtual bool isTransient() const { return false; }           // 13
    virtual double pixelSize() const { return 1.0; }             // 14
    // Null when the draw has no context.
    virtual KoGiContext* context() { return nullptr; } // 15
};
