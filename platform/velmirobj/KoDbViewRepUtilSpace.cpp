// Where a view rep sits on its layout, and the model-space views' previews.

#include "velmirobj/KoDbViewRepUtil.h"

#include "geomentobj/KoDbBodyEntity.h"
#include "geomentobj/KoViewImage.h"
#include "geomentobj/KoViewProjector.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoGiImageBGRA32.h"
#include "velmirobj/KoCvImageUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <cmath>
#include <cstring>

namespace {

// The grey the library draws model-space previews in: seen on light and
// dark layouts alike.
constexpr std::uint32_t kPreviewColour = 0x808080;

} // namespace

// Turns about z, scales evenly, then moves the view's origin to its place on the paper. With
// origin (10, 5), a quarter turn and scale 0.5, the view point (4, 2) turns and shrinks to (-1, 2)
// and lands at (9, 7).
KoGeMatrix3d KoDbViewRepUtil::viewSpaceToPaperSpaceXform(const KoGePoint3d& origin, double rotation,
                                                         double scale) {
    const double c = std::cos(rotation) * scale;
    const double s = std::sin(rotation) * scale;
    KoGeMatrix3d matrix;
    matrix(0, 0) = c;
    matrix(0, 1) = -s;
    matrix(1, 0) = s;
    matrix(1, 1) = c;
    // Depth is scaled like x and y. Left at 1, it would make the transform uneven for any scale
    // but 1.
    matrix(2, 2) = scale;
    matrix.setTranslation(origin.asVector());
    return matrix;
}

KoGeMatrix3d KoDbViewRepUtil::viewSpaceToPaperSpaceXform(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return KoGeMatrix3d::kIdentity;
    const KoDbImpViewRep& imp = *viewRep->impViewRep();
    return viewSpaceToPaperSpaceXform(imp.center(), imp.rotationAngle(), imp.scale(false));
}

// Only opens the view rep; the overload taking the object does the work, including the conversion
// of the camera's units.
KoGeMatrix3d KoDbViewRepUtil::viewModelSpaceToPaperSpaceXform(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    return viewRep.openStatus() == Vorn::eOk ? viewModelSpaceToPaperSpaceXform(viewRep.object())
                                             : KoGeMatrix3d::kIdentity;
}

// The inverse exists in each case: the forward transform is the identity when the view rep does
// not open, and the object overload replaces a singular product by the identity.
KoGeMatrix3d KoDbViewRepUtil::paperSpaceToViewModelSpaceXform(const KoDbObjectId& viewRepId) {
    return viewModelSpaceToPaperSpaceXform(viewRepId).inverse();
}

double KoDbViewRepUtil::getViewBorderOffset(const KoDbObjectId&) {
    return 0.0;
}

bool KoDbViewRepUtil::needLoadBodiesFromBrk(KoDbViewRep::ViewType viewType,
                                            const KoDbObjectId& parentViewRepId) {
    // Only these three types depend on a parent's bodies; for others the parent is not even
    // opened.
    if (viewType != KoDbViewRep::kProjectedView && viewType != KoDbViewRep::kSectionView &&
        viewType != KoDbViewRep::kDetailView)
        return false;
    // True only if the parent opens, draws from model space and already has a server view. A null
    // or erased parent therefore gives false.
    KoDbObjectPointer<KoDbViewRep> parent(parentViewRepId, KoDbOpenMode::kForRead);
    return parent.openStatus() == Vorn::eOk && parent->sourceType() == KoDbViewRep::kModelSpace &&
           parent->briskenDrawingViewId() != 0;
}

// Projects the bodies through the camera, draws the curves into a width by height window centred
// on the target, and copies the pixels into the image. A width of 100 covers -50 to 50 in view x.
// The image is set in the last step, so an error leaves it untouched.
Vorn::ErrorStatus KoDbViewRepUtil::generateImageForModelSpace(KoGiImageBGRA32& image,
                                                              const KoDbObjectIdArray& bodyIds,
                                                              double width, double height,
                                                              const KoDbViewRepCamera& camera,
                                                              int pixelWidth, int pixelHeight) {
    // The negated comparison catches NaN as well as zero and negative sizes; infinity passes it
    // and needs the separate test. The pixel limits are checked while the values are still signed,
    // before the casts to unsigned below.
    if (!(width > 0.0 && height > 0.0) || !std::isfinite(width) || !std::isfinite(height) ||
        pixelWidth < 1 || pixelHeight < 1 || pixelWidth > int(KoViewImage::kMaxSide) ||
        pixelHeight > int(KoViewImage::kMaxSide))
        return Vorn::eRefused;
    KoViewCamera view;
    view.eye = camera.eye();
    view.target = camera.target();
    view.up = camera.upVector();
    const KoViewProjector projector(view);
    if (!projector.isValid())
        return Vorn::eRefused;
    std::vector<KoModelBody> bodies;
    for (const KoDbObjectId& id : bodyIds) {
        KoDbObjectPointer<KoDbBodyEntity> entity(id, KoDbOpenMode::kForRead);
        // IDs that do not open, or entities without a body, are skipped. The call is refused only
        // when no body remains.
        if (entity.openStatus() == Vorn::eOk && entity->hasBody())
            bodies.push_back(entity->body());
    }
    if (bodies.empty())
        return Vorn::eRefused;

    KoCvImageUtil::GsHost* host = KoCvImageUtil::GsHost::installed();
    KoGsGraphicsKernel* kernel = host ? host->acquireGraphicsKernel() : nullptr;
    if (kernel == nullptr)
        return Vorn::eGeneralFailure;
    std::vector<KoProjectedCurve> curves;
    const bool projected = projector.project(bodies, curves) == KoKernel::Status::kOk;
    // Released before the result is looked at, so a failed projection gives the kernel back too.
    host->releaseGraphicsKernel(kernel);
    if (!projected)
        return Vorn::eGeneralFailure;
    // The target is the picture's middle.
    const std::optional<KoViewImage> picture = KoViewImage::renderSized(
        curves, {-width / 2, -height / 2, 0.0}, {width / 2, height / 2, 0.0}, kPreviewColour,
        std::uint32_t(pixelWidth), std::uint32_t(pixelHeight));
    if (!picture)
        return Vorn::eRefused;
    // Widened before multiplying, so the product is formed in size_t and not in the picture's own
    // integer type.
    const std::size_t count = std::size_t{picture->width} * picture->height;
    // The buffer comes from the image class's own allocator because setImage is handed the pointer
    // itself; nothing here frees it afterwards.
    KoGiPixelBGRA32* pixels = KoGiImageBGRA32::allocatePixels(count);
    // Four bytes to a pixel, one each for blue, green, red and alpha.
    std::memcpy(static_cast<void*>(pixels), picture->pixels.data(), count * 4);
    image.setImage(picture->width, picture->height, pixels);
    return Vorn::eOk;
}
