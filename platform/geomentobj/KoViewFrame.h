#pragma once
// The frame of a view: where the camera's model points land in view space.
//
// The viewer looks along target - eye; x runs to the right, y along the up
// direction (made perpendicular to the view direction), and depth is dropped.
// A model point p lands at
//   centre + scale * (right . (p - target), up . (p - target), 0)
// so the target sits on the view centre and every view curve lies in the
// plane z = centre.z.

#include "geomentobj/KoViewCamera.h"

class KoViewFrame {
public:
    explicit KoViewFrame(const KoViewCamera& camera);

    // False when eye and target coincide, the up direction is parallel to the
    // view direction, or the scale or a coordinate is not a finite number (a
    // scale must also be positive).
    bool isValid() const { return mValid; }

    KoGePoint3d toView(const KoGePoint3d& point) const;
    KoGeVector3d toViewVector(const KoGeVector3d& vector) const;

    const KoViewCamera& camera() const { return mCamera; }
    const KoGeVector3d& right() const { return mRight; }
    const KoGeVector3d& up() const { return mUp; }
    // The unit direction from the target towards the eye.
    const KoGeVector3d& towardsViewer() const { return mTowardsViewer; }

private:
    KoViewCamera mCamera;
    KoGeVector3d mRight;
    KoGeVector3d mUp;
    KoGeVector3d mTowardsViewer;
    bool mValid = false;
};
