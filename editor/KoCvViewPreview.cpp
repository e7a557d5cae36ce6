#include "editor/KoCvViewPreview.h"

#include "kocore/KoEdColorSettings.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoGiSubEntityTraits.h"
#include "kodb/KoGiViewportDraw.h"
#include "kout/VornStatus.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Axes {
    KoGePoint3d origin;
    KoGeVector3d x, y, z;
};

Axes axesOf(const KoGeMatrix3d& matrix) {
    Axes axes;
    matrix.getCoordSystem(axes.origin, axes.x, axes.y, axes.z);
    return axes;
}

// The grip colour variable of a state; null for a state without one.
const wchar_t* gripColorVariable(std::uint32_t state) {
    // States 2 and 3 share the hot colour, and an unknown state gives null, which readShort turns
    // into a failed read.
    switch (state) {
    case 0:
        return L"GRIPCOLOR";
    case 1:
        return L"GRIPHOVER";
    case 2:
    case 3:
        return L"GRIPHOT";
    default:
        return nullptr;
    }
}

// On failure value is left as it was, so the caller's initial value stands.
bool readShort(const wchar_t* name, std::int16_t& value) {
    KoRbValue read;
    if (name == nullptr || koedGetVar(name, &read) != Vorn::eNormal)
        return false;
    value = read.shortValue;
    return true;
}

} // namespace

void KoCvViewPreview::FreePixels::operator()(KoGiImageBGRA32* image) const {
    // The pixels go first, since their address is read from the object that is deleted next.
    KoGiImageBGRA32::freePixels(image->image());
    delete image;
}

KoCvViewPreview::~KoCvViewPreview() = default;

bool KoCvViewPreview::setImage(const KoGiImageBGRA32& image) {
    // The host asserts the entity is open for write; a transient is never
    // opened, so the answer is not a gate.
    (void)assertWriteEnabled(false, false);
    imagePixelWidth = image.width();
    imagePixelHeight = image.height();
    // The new description gets the caller's pixel pointer, and the reset then frees the pixels
    // held before. The caller must therefore not pass pixels this preview already holds.
    mImage.reset(new KoGiImageBGRA32(image.width(), image.height(), image.image()));
    return true;
}

void KoCvViewPreview::clearImage() {
    // The pixel width and height keep their last values; mImage alone tells whether there is an
    // image.
    mImage.reset();
}

void KoCvViewPreview::takeFrom(KoCvViewPreview& other) {
    if (&other == this)
        return;
    placement = other.placement;
    paperWidth = other.paperWidth;
    paperHeight = other.paperHeight;
    borderOffset = other.borderOffset;
    imageWidth = other.imageWidth;
    imageHeight = other.imageHeight;
    imagePixelWidth = other.imagePixelWidth;
    imagePixelHeight = other.imagePixelHeight;
    // The frame bit comes from the other preview and the rest stays: 0x5 here with 0x2 there gives
    // 0x7, and 0x7 here with 0x4 there gives 0x5.
    displayFlags = (displayFlags & ~kFrame) | (other.displayFlags & kFrame);
    mImage = std::move(other.mImage);
}

void KoCvViewPreview::subViewportDraw(KoGiViewportDraw* draw) {
    if (draw == nullptr)
        return;
    const Axes axes = axesOf(placement);
    const KoGePoint3d& o = axes.origin;
    const KoGiViewportGeometry& geometry = draw->geometry();
    KoGiSubEntityTraits& traits = draw->subEntityTraits();

    if (mImage) {
        // Half edges from the centre: with unit axes, a 40 by 20 image starts at (-20, -10) from
        // the origin and spans edges of 40 and 20.
        const KoGeVector3d hx = axes.x * (imageWidth / 2.0);
        const KoGeVector3d hy = axes.y * (imageHeight / 2.0);
        geometry.image(*mImage, o - hx - hy, hx * 2.0, hy * 2.0, 2);
    }
    if (displayFlags & kFrame) {
        KoGeVector3d hx = axes.x * (paperWidth / 2.0);
        KoGeVector3d hy = axes.y * (paperHeight / 2.0);
        // Half the offset goes on each side, so a paper width of 100 with an offset of 4 is framed
        // 104 wide. Adding along the normalised vector keeps the offset free of any scale in the
        // axes.
        if (borderOffset != 0.0) {
            hx = hx + hx.normal() * (borderOffset * 0.5);
            hy = hy + hy.normal() * (borderOffset * 0.5);
        }
        // The first corner is repeated to close the polyline.
        const std::array<KoGePoint3d, 5> frame{o - hx - hy, o - hx + hy, o + hx + hy, o + hx - hy,
                                               o - hx - hy};
        geometry.polyline(static_cast<std::uint32_t>(frame.size()), frame.data(), nullptr, -1);
    }
    if (displayFlags & kConnector) {
        const KoDbObjectId savedLinetype = traits.lineType();
        const KoCmEntityColor savedColor = traits.trueColor();
        bool linetypeSet = false;
        if (!connectorLinetype.isNull()) {
            traits.setLineType(connectorLinetype);
            linetypeSet = true;
        }
        // Starting from the saved colour means that nothing is restored below when the host's
        // colours cannot be read.
        KoCmEntityColor setColor = savedColor;
        KoEdColorSettings colours;
        if (koedGetCurrentColorsEx2(colours)) {
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x1E90FF gives 30,
            // 144, 255.
            const std::uint32_t rgb = colours.layoutCrosshair;
            setColor = KoCmEntityColor::byRgb(static_cast<std::uint8_t>(rgb >> 16),
                                              static_cast<std::uint8_t>(rgb >> 8),
                                              static_cast<std::uint8_t>(rgb));
            traits.setTrueColor(setColor);
        }
        // One end is relative to the placement's origin and follows the view when it moves; the
        // other is a fixed point.
        const std::array<KoGePoint3d, 2> line{o + connectorVector, connectorStart};
        geometry.polyline(2, line.data(), nullptr, -1);
        if (linetypeSet && savedLinetype != connectorLinetype)
            traits.setLineType(savedLinetype);
        if (savedColor != setColor)
            traits.setTrueColor(savedColor);
    }
    // The grip gets the translation alone, so a turned or scaled placement changes neither its
    // direction nor its size.
    if (displayFlags & kHighlight)
        drawMoveGrip(draw, KoGeMatrix3d::translation(o.asVector()), gripState,
                     KoCmEntityColor::ofMethod(KoCmEntityColor::kNone));
}

void KoCvViewPreview::drawMoveGrip(KoGiViewportDraw* draw, const KoGeMatrix3d& matrix,
                                   std::uint32_t state, const KoCmEntityColor& color) {
    if (draw == nullptr)
        return;
    const Axes axes = axesOf(matrix);
    // Parallel or zero x and y axes give no normal, and the z axis takes its place.
    KoGeVector3d n = axes.x.crossProduct(axes.y);
    if (n.isZeroLength())
        n = axes.z;

    KoGePoint2d pixels;
    draw->viewport().getNumPixelsInUnitSquare(KoGePoint3d::kOrigin, pixels);
    const KoGeVector3d w = draw->viewport().viewDir().normal();
    double size = 5.0;
    // Half the side in pixels grows with the slant: head-on the root is 1 and the size 5, at 60
    // degrees it is about 1.22 and 6.1, near edge-on about 1.41 and 7.1.
    if (!n.isZeroLength() && !n.isPerpendicularTo(w))
        size = 5.0 * std::min(1.5, std::sqrt(2.0 - std::fabs(n.normal().dotProduct(w))));
    // A viewport that shows nothing has no pixel size; a grip there has no size.
    const double unit = pixels.x > 0.0 && std::isfinite(pixels.x) ? size / pixels.x : 0.0;

    std::array<KoGePoint3d, 4> corners{KoGePoint3d(-1, -1, 0), KoGePoint3d(-1, 1, 0),
                                       KoGePoint3d(1, 1, 0), KoGePoint3d(1, -1, 0)};
    for (KoGePoint3d& corner : corners) {
        // The pixel size is applied before the matrix, so a scale in the matrix would enlarge the
        // grip beyond it.
        corner = KoGePoint3d(corner.x * unit, corner.y * unit, 0.0);
        corner.transformBy(matrix);
    }

    KoGiSubEntityTraits& traits = draw->subEntityTraits();
    const bool realColor =
        color.colorMethod() != KoCmEntityColor::kNone &&
        !(color.colorMethod() == KoCmEntityColor::kByACI && color.colorIndex() == 257);
    std::int16_t index = 0;
    // If the state has no readable variable either, the traits keep the colour they already have.
    if (realColor)
        traits.setTrueColor(color);
    else if (readShort(gripColorVariable(state), index))
        traits.setColor(static_cast<std::uint16_t>(index));
    traits.setFillType(1);
    draw->geometry().polygon(static_cast<std::uint32_t>(corners.size()), corners.data());

    std::int16_t fill = 0;
    // The outline is for the normal state with filling on. Its colour is set after the polygon is
    // drawn, so the fill keeps the grip colour.
    if (state == 0 && readShort(L"FILLMODE", fill) && fill != 0) {
        traits.setColor(251);
        const std::array<KoGePoint3d, 5> outline{corners[0], corners[1], corners[2], corners[3],
                                                 corners[0]};
        draw->geometry().polyline(static_cast<std::uint32_t>(outline.size()), outline.data(),
                                  nullptr, -1);
    }
}

Vorn::ErrorStatus KoCvViewPreview::subTransformBy(const KoGeMatrix3d& matrix) {
    placement = placement * matrix;
    return Vorn::eOk;
}

bool KoCvViewPreview::bounds(KoDbExtents& extents) const {
    const Axes axes = axesOf(placement);
    const KoGeVector3d hx = axes.x * (paperWidth / 2.0);
    const KoGeVector3d hy = axes.y * (paperHeight / 2.0);
    extents.reset();
    extents.addPoint(axes.origin - hx - hy);
    extents.addPoint(axes.origin + hx + hy);
    return true;
}
