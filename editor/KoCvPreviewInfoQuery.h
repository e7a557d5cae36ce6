#pragma once
// Sizes a view before it exists: from the model's extents and a standard
// camera for the orientation asked for, the view's width and height at scale
// 1, and from those and the layout's paper the automatic scale at which the
// view takes a quarter of the paper's diagonal.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "shell/KoCvErrorStatus.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbViewRep.h"

class KoDbObjectId;
class KoDbViewRepCamera;

class KoCvPreviewInfoQuery {
public:
    // A zero camera and the extents (0, 0, 0) to (1, 1, 0).
    explicit KoCvPreviewInfoQuery(KoDbViewRep::SourceType sourceType) : mSourceType(sourceType) {}

    // The width and height (drawing units for a model file, else model units)
    // of the view at scale 1. 1, with both untouched, without a layout or its
    // database, or when the camera gives no direction or no up.
    KoCv::ErrorStatus computeViewSize(const KoDbObjectId& layout, KoDbViewRep::ViewType viewType,
                                      KoDbViewRep::ViewOrientType orientation, double& width,
                                      double& height, KoCorvaneObj::ViewRepZoneType zone,
                                      int projection, const KoDbViewRepCamera* camera);
    // The scale at which a view of that size takes a quarter of the layout's
    // paper diagonal; -1 when the current scale already does. A paper-size
    // failure is answered as is; a view without size answers 1. Both leave -1.
    KoCv::ErrorStatus computeScaleToLayout(const KoDbObjectId& layout, double width, double height,
                                           double currentScale, double& scale);

    // The camera looks at the extents' centre: the given camera moved there,
    // or the standard one of the orientation.
    void setStandardCamera(KoDbViewRep::ViewType viewType, KoDbViewRep::ViewOrientType orientation,
                           const KoDbViewRepCamera* camera);
    // The point in the camera's view coordinates (origin at the eye, x to the
    // right, y up, z back toward the viewer).
    void toViewPlane(KoGePoint3d& result, const KoGePoint3d& point) const;

    void setModelExtents(const KoGePoint3d& minimum, const KoGePoint3d& maximum) {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    const KoGePoint3d& minimum() const { return mMinimum; }
    const KoGePoint3d& maximum() const { return mMaximum; }
    const KoGePoint3d& eye() const { return mEye; }
    const KoGePoint3d& target() const { return mTarget; }
    const KoGeVector3d& upVector() const { return mUp; }
    KoDbViewRep::SourceType sourceType() const { return mSourceType; }

private:
    // The camera moved so that its target is the extents' centre.
    void takeCamera(const KoDbViewRepCamera& camera, const KoGePoint3d& centre);

    KoGePoint3d mEye{0.0, 0.0, 0.0};
    KoGePoint3d mTarget{0.0, 0.0, 0.0};
    KoGeVector3d mUp{0.0, 0.0, 0.0};
    KoGePoint3d mMinimum{0.0, 0.0, 0.0};
    KoGePoint3d mMaximum{1.0, 1.0, 0.0};
    KoDbViewRep::SourceType mSourceType;
};
