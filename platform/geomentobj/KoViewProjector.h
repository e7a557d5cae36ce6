#pragma once
// Projects model bodies along a view's camera into view-space curves.
//
// View space: the viewer looks along target - eye; x runs to the right, y
// along the up direction (made perpendicular to the view direction), and
// depth is dropped. A model point p lands at
//   centre + scale * (right . (p - target), up . (p - target), 0)
// so the target sits on the view centre and every curve lies in the plane
// z = centre.z.
//
// Curves: a line segment stays a segment; a circular arc facing the viewer
// stays a circular arc (normal +z), an arc seen obliquely becomes an
// elliptical arc, an arc seen edge-on becomes the segment it covers. An edge
// seen end-on (nothing left of it) gives no curve.
//
// Visibility, deliberately simple and deterministic: an edge is visible when
// at least one face that uses it faces the viewer (its outward normal points
// towards the eye, beyond the tolerance), or when no face uses it; otherwise
// it is hidden. Faces seen edge-on do not face the viewer. Curves come out in
// body order, and edge order within a body.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"
#include "geomentobj/KoProjectedCurve.h"
#include "geomentobj/KoViewCamera.h"

#include <vector>

class KoGeCircArc3d;

class KoViewProjector {
public:
    explicit KoViewProjector(const KoViewCamera& camera);

    // False when eye and target coincide, the up direction is parallel to the
    // view direction, or the scale is not a positive finite number.
    bool isValid() const { return mValid; }

    // Appends the curves of every edge of the bodies; kInvalidView (and
    // nothing appended) for an invalid camera.
    KoKernel::Status project(const std::vector<KoModelBody>& bodies,
                             std::vector<KoProjectedCurve>& curves) const;
    KoGePoint3d toView(const KoGePoint3d& point) const;
    // Towards the viewer, unit length.
    const KoGeVector3d& towardsViewer() const { return mTowardsViewer; }

private:
    KoGeVector3d toViewVector(const KoGeVector3d& vector) const;
    KoEdgeVisibility visibility(const KoModelBody& body, const KoModelEdge& edge) const;
    std::unique_ptr<KoGeCurve3d> projectCurve(const KoGeCurve3d& curve) const;
    std::unique_ptr<KoGeCurve3d> projectArc(const KoGeCircArc3d& arc) const;

    KoViewCamera mCamera;
    KoGeVector3d mRight;
    KoGeVector3d mUp;
    KoGeVector3d mTowardsViewer;
    bool mValid = false;
};
