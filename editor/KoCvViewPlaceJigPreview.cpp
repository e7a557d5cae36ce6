// Sizes of the previews the place jig builds.

#include "editor/KoCvViewPlaceJig.h"

#include <cmath>

bool KoCvViewPlaceJig::modelSpaceImageSize(double width, double height, double borderOffset,
                                           int dpiResolution, int measurement,
                                           ModelSpaceImageSize& size) {
    const double paperWidth = (width - borderOffset) * 1.2;
    const double paperHeight = (height - borderOffset) * 1.2;
    int dpi = dpiResolution;
    if (measurement == 1)
        dpi = static_cast<int>(dpi / 25.4);
    const double pixelWidth = dpi * paperWidth;
    const double pixelHeight = dpi * paperHeight;
    // Checked as doubles: a cast of a huge or NaN value to int is undefined.
    const auto fits = [](double pixels) {
        return std::isfinite(pixels) && pixels >= 1.0 && pixels < kMaxPreviewPixels + 1.0;
    };
    if (!fits(pixelWidth) || !fits(pixelHeight))
        return false;
    size.paperWidth = paperWidth;
    size.paperHeight = paperHeight;
    size.pixelWidth = static_cast<int>(pixelWidth);
    size.pixelHeight = static_cast<int>(pixelHeight);
    return true;
}

// Until previews are built, the current preview is a frame and no zone has
// offsets.
void KoCvViewPlaceJig::buildPreview(KoCvViewPreview*, int, int, bool) {}

void KoCvViewPlaceJig::rebuildCurrentPreview(bool) { mBuiltZone = mZone; }

bool KoCvViewPlaceJig::refreshPreviews() { return updateDepthLine(); }

bool KoCvViewPlaceJig::computePreviewSize(int, double& width, double& height,
                                          KoDbViewRepCamera&) {
    width = height = 1.0;
    return true;
}

void KoCvViewPlaceJig::computeZoneOffsets(int, const KoDbViewRepCamera&, const KoDbExtents&,
                                          const KoGePoint3d*) {}

void KoCvViewPlaceJig::computeMerrowZoneOffsets(int, const KoDbViewRepCamera&,
                                                const KoDbExtents&) {}
