#pragma once
// Points and directions between the geometry library and OpenCascade. Only
// the kernel's own sources include this header.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

inline gp_Pnt koOcctPoint(const KoGePoint3d& p) {
    return {p.x, p.y, p.z};
}
// The vector must have a length.
inline gp_Dir koOcctDirection(const KoGeVector3d& v) {
    return {v.x, v.y, v.z};
}
inline KoGePoint3d koPoint(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}
inline KoGeVector3d koVector(const gp_XYZ& v) {
    return {v.X(), v.Y(), v.Z()};
}
