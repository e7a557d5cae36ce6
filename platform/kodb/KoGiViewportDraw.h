#pragma once
// The host's per-viewport draw: what an object draws that depends on the
// viewport (its size in pixels, its viewing direction), with the geometry's
// image primitive.

#include "kodb/KoGiImageBGRA32.h"
#include "kodb/KoGiWorldGeometry.h"
#include "koge/KoGePoint2d.h"

class KoGiSubEntityTraits;

class KoGiViewport {
public:
    virtual ~KoGiViewport() = default;
    // Pixels per drawing unit along x and y at the point.
    virtual void getNumPixelsInUnitSquare(const KoGePoint3d& point, KoGePoint2d& pixels) const = 0;
    // From the camera towards the target.
    virtual KoGeVector3d viewDir() const = 0;
};

class KoGiViewportGeometry : public KoGiWorldGeometry {
public:
    // The picture over the parallelogram at origin with sides u (its width)
    // and v (its height).
    virtual bool image(const KoGiImageBGRA32& image, const KoGePoint3d& origin,
                       const KoGeVector3d& u, const KoGeVector3d& v,
                       int transparencyMode) const = 0;
};

class KoGiViewportDraw {
public:
    virtual ~KoGiViewportDraw() = default;
    virtual KoGiSubEntityTraits& subEntityTraits() const = 0;
    virtual const KoGiViewportGeometry& geometry() const = 0;
    virtual const KoGiViewport& viewport() const = 0;
    // The number of the viewport drawn.
    virtual int sequenceNumber() const { return 1; }
};
