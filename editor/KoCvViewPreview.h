#pragma once
// The transient that shows a view while it is dragged into place or moved:
// the view's image, a frame around it, a dashed connector to its parent and
// a square move grip. It never enters a database; the place jig owns it and
// shows it through the transient manager.

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoGiImageBGRA32.h"
#include "koge/KoGeMatrix3d.h"

#include <cstdint>
#include <memory>

class KoGiViewportDraw;

class KoCvViewPreview : public KoDbEntity {
public:
    enum DisplayFlag : std::uint32_t {
        kConnector = 0x1,
        kFrame = 0x2,
        kHighlight = 0x4, // the move grip is drawn
    };
    enum GripState : std::uint32_t { kGripNormal = 0, kGripHovered = 1, kGripHot = 2 };

    KoCvViewPreview() = default;
    ~KoCvViewPreview() override;
    KoCvViewPreview(const KoCvViewPreview&) = delete;
    KoCvViewPreview& operator=(const KoCvViewPreview&) = delete;

    // Takes over the pixels of the description (the caller gives them up);
    // the previous image is freed.
    bool setImage(const KoGiImageBGRA32& image);
    void clearImage();
    // The placement, sizes, pixel size, frame flag and image of the other
    // preview, which is left without an image; the connector, the stored
    // scale ratio and the other flags stay.
    void takeFrom(KoCvViewPreview& other);

    bool subWorldDraw(KoGiWorldDraw*) override { return false; }
    void subViewportDraw(KoGiViewportDraw* draw) override;
    Vorn::ErrorStatus subTransformBy(const KoGeMatrix3d& matrix) override;
    // The paper size around the origin, without the border offset.
    bool bounds(KoDbExtents& extents) const override;

    // A square grip at the matrix's origin, 10 pixels wide head-on and up to
    // about 14 at a slant; a colour of method none takes the grip colour of
    // the state from the host's variables.
    static void drawMoveGrip(KoGiViewportDraw* draw, const KoGeMatrix3d& matrix,
                             std::uint32_t gripState, const KoCmEntityColor& color);

    KoGeMatrix3d placement;
    KoGeVector3d connectorVector;
    KoGePoint3d connectorStart;
    KoDbObjectId connectorLinetype;
    double paperWidth = 0.0, paperHeight = 0.0;
    double borderOffset = 0.0;
    double imageWidth = 0.0, imageHeight = 0.0;
    double storedScaleRatio = 0.0;
    std::uint32_t imagePixelWidth = 0, imagePixelHeight = 0;
    std::uint32_t gripState = kGripNormal;
    std::uint32_t displayFlags = 0;

    const KoGiImageBGRA32* image() const { return mImage.get(); }

private:
    struct FreePixels {
        void operator()(KoGiImageBGRA32* image) const;
    };
    std::unique_ptr<KoGiImageBGRA32, FreePixels> mImage;
};
