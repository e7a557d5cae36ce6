/*
 * Computes how large a model appears from a given view and which scale suits that size to a
 * layout. The model extents must be set first; computeViewSize then picks a camera, projects the
 * corners of the box into its view plane and measures them. The caller passes that width and
 * height on to computeScaleToLayout. The camera is kept in mEye, mTarget and mUp, which each
 * computeViewSize call with a usable layout overwrites.
 */
#include "editor/KoCvPreviewInfoQuery.h"

#include "kodb/KoDbObjectId.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The eye's offset from the centre and the up vector of a standard base view,
// for models with y up (model files, cloud models) and with z up (model-space
// solids), in units of the model's largest size.
struct StandardCamera {
    KoGeVector3d yUpEye;
    KoGeVector3d yUpUp;
    KoGeVector3d zUpEye;
    KoGeVector3d zUpUp;
};

// The north-east isometric view, which stands in for every orientation
// without a row of its own.
constexpr int kDefaultRow = 6;

const StandardCamera& standardCamera(int orientation) {
    static const std::array<StandardCamera, 20> kRows = {{
        {{0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},     // 0 front
        {{0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}},     // 1 top
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},      // 2 right
        {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}},     // 3 back
        {{0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}},   // 4 bottom
        {{-1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},    // 5 left
        {{1, 1, 1}, {0, 1, 0}, {1, -1, 1}, {0, 0, 1}},     // 6 north-east
        {{-1, 1, 1}, {0, 1, 0}, {-1, -1, 1}, {0, 0, 1}},   // 7 north-west
        {{1, -1, 1}, {0, 1, 0}, {1, -1, -1}, {0, 0, 1}},   // 8 south-east
        {{-1, -1, 1}, {0, 1, 0}, {-1, -1, -1}, {0, 0, 1}}, // 9 south-west
        {},                                                // 10 to 13: the row of 6
        {},
        {},
        {},
        {{0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {-1, 0, 0}}, // 14
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}},   // 15
        {{0, 0, 1}, {0, -1, 0}, {0, -1, 0}, {0, 0, -1}}, // 16
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},   // 17
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, // 18
        {{0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}}, // 19
    }};
    // Rows 10 to 13 are empty, and their zero vectors would put the eye on the target, so they
    // share row 6 with numbers outside the table: 12 and 25 both give the north-east view.
    const bool own = orientation >= 0 && orientation < static_cast<int>(kRows.size()) &&
                     (orientation < 10 || orientation > 13);
    return kRows[static_cast<std::size_t>(own ? orientation : kDefaultRow)];
}

double diagonal(double width, double height) {
    return std::sqrt(width * width + height * height);
}

} // namespace

void KoCvPreviewInfoQuery::takeCamera(const KoDbViewRepCamera& camera, const KoGePoint3d& centre) {
    // Keeps the camera's direction and distance but moves its target to the model's centre.
    mEye = centre + (camera.eye() - camera.target());
    mTarget = centre;
    mUp = camera.upVector();
}

// Chooses between the caller's camera and a row of the table. A usable camera wins for model
// files; otherwise base views use one only for custom or last orientation, and detail, section and
// projected views use one whenever it is given.
void KoCvPreviewInfoQuery::setStandardCamera(KoDbViewRep::ViewType viewType,
                                             KoDbViewRep::ViewOrientType orientation,
                                             const KoDbViewRepCamera* camera) {
    const KoGePoint3d centre((mMinimum.x + mMaximum.x) / 2, (mMinimum.y + mMaximum.y) / 2,
                             (mMinimum.z + mMaximum.z) / 2);
    // The floor of 1e-6 keeps the eye apart from the target when the model is a single point.
    const double size =
        std::max({mMaximum.x - mMinimum.x, mMaximum.y - mMinimum.y, mMaximum.z - mMinimum.z, 1e-6});
    const bool yUp = mSourceType == KoDbViewRep::kFile || mSourceType == KoDbViewRep::kMerrow;
    // A zero up vector marks a camera that is not filled in, so the choice goes on below as for
    // other sources.
    if (mSourceType == KoDbViewRep::kFile && camera != nullptr &&
        !(camera->upVector() == KoGeVector3d(0, 0, 0))) {
        takeCamera(*camera, centre);
        return;
    }
    // Remains in force for a custom or last orientation without a camera, for dependent views
    // without one, and for other view types.
    int row = kDefaultRow;
    if (viewType == KoDbViewRep::kBaseView) {
        if (orientation == KoDbViewRep::kCustomOrient || orientation == KoDbViewRep::kLastOrient) {
            if (camera != nullptr) {
                takeCamera(*camera, centre);
                return;
            }
        } else {
            row = orientation;
        }
    } else if (viewType == KoDbViewRep::kDetailView || viewType == KoDbViewRep::kSectionView ||
               viewType == KoDbViewRep::kProjectedView) {
        if (camera != nullptr) {
            takeCamera(*camera, centre);
            return;
        }
    }
    const StandardCamera& standard = standardCamera(row);
    mTarget = centre;
    // For model-space extents from (0,0,0) to (4,2,6), the front row gives the centre (2,1,3),
    // size 6 and the eye (2,-5,3).
    mEye = centre + (yUp ? standard.yUpEye : standard.zUpEye) * size;
    mUp = yUp ? standard.yUpUp : standard.zUpUp;
}

void KoCvPreviewInfoQuery::toViewPlane(KoGePoint3d& result, const KoGePoint3d& point) const {
    // The axes are right, up and towards the eye, so points in front of the eye get a negative z.
    // Looking along (0,1,0) with up (0,0,1) gives x (1,0,0) and y (0,0,1). The direction must not
    // be zero or parallel to the up vector, which computeViewSize checks before calling.
    const KoGeVector3d direction = mTarget - mEye;
    const KoGeVector3d x = direction.crossProduct(mUp).normal();
    const KoGeVector3d y = x.crossProduct(direction).normal();
    const KoGeVector3d z = (-direction).normal();
    const KoGeVector3d offset = point - mEye;
    result = KoGePoint3d(offset.dotProduct(x), offset.dotProduct(y), offset.dotProduct(z));
}

// Width and height are written only on success; on an error the caller keeps its own values.
KoCv::ErrorStatus
KoCvPreviewInfoQuery::computeViewSize(const KoDbObjectId& layout, KoDbViewRep::ViewType viewType,
                                      KoDbViewRep::ViewOrientType orientation, double& width,
                                      double& height, KoCorvaneObj::ViewRepZoneType zone,
                                      int projection, const KoDbViewRepCamera* camera) {
    // The database is needed below for the unit factor of model files.
    if (layout.isNull() || layout.database() == nullptr)
        return KoCv::eGeneralError;
    setStandardCamera(viewType, orientation, camera);
    // Only a view placed to a side of its parent has its camera turned. Detail and section views
    // keep the one chosen above, and so does any view for which adjustCamera returns false.
    if (zone != KoCorvaneObj::kCenter && zone != KoCorvaneObj::kUndefined &&
        viewType != KoDbViewRep::kDetailView && viewType != KoDbViewRep::kSectionView) {
        KoDbViewRepCamera turned(mEye, mTarget, mUp);
        if (KoDbViewRepCamera::adjustCamera(zone, projection, turned)) {
            mEye = turned.eye();
            mTarget = turned.target();
            mUp = turned.upVector();
        }
    }
    const KoGeVector3d direction = mTarget - mEye;
    // Without an up vector across the direction the view has no x axis.
    if (direction.isZeroLength() || mUp.isZeroLength() || mUp.isParallelTo(direction))
        return KoCv::eGeneralError;

    // The corners at the lower z onto the plane through the minimum, those at
    // the upper z onto the plane through the maximum, both normal to the direction.
    const KoGeVector3d normal = direction.normal();
    // Starting at opposite infinities lets the first corner set all four limits.
    double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const bool upper = corner >= 4;
        // Bit 0 selects x, bit 1 y and bit 2 z: corner 5 has the maximum x, the minimum y and the
        // maximum z.
        const KoGePoint3d point((corner & 1) ? mMaximum.x : mMinimum.x,
                                (corner & 2) ? mMaximum.y : mMinimum.y,
                                upper ? mMaximum.z : mMinimum.z);
        const KoGePoint3d& onPlane = upper ? mMaximum : mMinimum;
        // The shift runs along the view direction, so it affects the view's z and not the x and y
        // measured below.
        const KoGePoint3d projected = point - normal * (point - onPlane).dotProduct(normal);
        KoGePoint3d inView;
        toViewPlane(inView, projected);
        xMin = std::min(xMin, inView.x);
        xMax = std::max(xMax, inView.x);
        yMin = std::min(yMin, inView.y);
        yMax = std::max(yMax, inView.y);
    }
    // Only sizes from model files are converted by the drawing's unit factor; other sources keep
    // theirs.
    const double factor = mSourceType == KoDbViewRep::kFile
                              ? KoDbViewRepUtil::getUnitConversionFactor(layout.database())
                              : 1.0;
    width = (xMax - xMin) * factor;
    height = (yMax - yMin) * factor;
    return KoCv::eOk;
}

// Aims for a view whose diagonal is a quarter of the paper's. A scale of -1 together with eOk
// means that the current one already fits.
KoCv::ErrorStatus KoCvPreviewInfoQuery::computeScaleToLayout(const KoDbObjectId& layout,
                                                             double width, double height,
                                                             double currentScale, double& scale) {
    scale = -1.0;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    if (const KoCv::ErrorStatus status =
            KoCorvaneUtil::getLayoutSize(layout, paperWidth, paperHeight, true))
        return status;
    const double paper = diagonal(paperWidth, paperHeight);
    const double view = diagonal(width, height);
    // A view without size (an empty model space) proposes no scale.
    if (!(view > 0.0) || !std::isfinite(view) || !std::isfinite(paper))
        return KoCv::eGeneralError;
    // A ratio of 4 is the quarter rule already met, so no change is proposed.
    if (std::fabs(paper / (view * currentScale) - 4.0) <= 1e-6)
        return KoCv::eOk;
    const double x = paper * 0.25 / view;
    // Enlargements round down to a whole number and reductions round up at the sixth decimal. With
    // a paper diagonal of 500, a view of 10 gives 12.5 and so 12, while a view of 3000 gives
    // 0.0416667 and so 0.041667.
    scale = x >= 1.0 ? std::floor(x) : std::ceil(x * 1000000.0) / 1000000.0;
    // Rounding up leaves any positive reduction at one millionth or more, so this catches a paper
    // size of zero.
    if (scale > -1e-6 && scale < 1e-6)
        scale = 1.0;
    return KoCv::eOk;
}
