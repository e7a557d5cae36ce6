/*
 * Builds, combines and inverts transforms that hold the axes in the first three columns and the
 * translation in the fourth. The factories start from the identity and overwrite only the part
 * they define, which leaves the bottom row at 0, 0, 0, 1. All inversion runs through invert;
 * isSingular and inverse call it on a copy because they must not change the matrix.
 */
#include "koge/KoGeMatrix3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

const KoGeMatrix3d KoGeMatrix3d::kIdentity;

// The empty braces zero all sixteen entries; without them those off the diagonal would be
// indeterminate.
KoGeMatrix3d::KoGeMatrix3d() : entry{} {
    for (int i = 0; i < 4; ++i)
        entry[i][i] = 1.0;
}

KoGeMatrix3d KoGeMatrix3d::translation(const KoGeVector3d& offset) {
    KoGeMatrix3d m;
    return m.setTranslation(offset);
}

KoGeMatrix3d KoGeMatrix3d::scaling(double factor, const KoGePoint3d& about) {
    KoGeMatrix3d m;
    // Stops at 3 so that the corner entry stays 1. With factor 2 about (1, 0, 0) the x translation
    // is 1 * (1 - 2) = -1, so x = 3 goes to 5 and x = 1 stays put.
    for (int i = 0; i < 3; ++i)
        m.entry[i][i] = factor;
    // p' = about + factor * (p - about)
    return m.setTranslation(about.asVector() * (1.0 - factor));
}

KoGeMatrix3d KoGeMatrix3d::coordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                       const KoGeVector3d& yAxis, const KoGeVector3d& zAxis) {
    KoGeMatrix3d m;
    return m.setCoordSystem(origin, xAxis, yAxis, zAxis);
}

KoGeMatrix3d KoGeMatrix3d::alignCoordSys(const KoGePoint3d& fromOrigin, const KoGeVector3d& fromX,
                                         const KoGeVector3d& fromY, const KoGeVector3d& fromZ,
                                         const KoGePoint3d& toOrigin, const KoGeVector3d& toX,
                                         const KoGeVector3d& toY, const KoGeVector3d& toZ) {
    // The right factor acts first and turns a world point into coordinates of the 'from' system;
    // the left one places those in the 'to' system. The 'from' axes must be linearly independent,
    // or there is no inverse to apply.
    return coordSystem(toOrigin, toX, toY, toZ) *
           coordSystem(fromOrigin, fromX, fromY, fromZ).inverse();
}

// Starts again from the identity, so nothing of the earlier contents survives, the bottom row
// included.
KoGeMatrix3d& KoGeMatrix3d::setCoordSystem(const KoGePoint3d& origin, const KoGeVector3d& xAxis,
                                           const KoGeVector3d& yAxis, const KoGeVector3d& zAxis) {
    *this = KoGeMatrix3d();
    const KoGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (int column = 0; column < 3; ++column) {
        entry[0][column] = axes[column]->x;
        entry[1][column] = axes[column]->y;
        entry[2][column] = axes[column]->z;
    }
    return setTranslation(origin.asVector());
}

void KoGeMatrix3d::getCoordSystem(KoGePoint3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis,
                                  KoGeVector3d& zAxis) const {
    // Reads back the columns as they stand: axes keep any scale or skew, and the bottom row is
    // ignored.
    KoGeVector3d* axes[3] = {&xAxis, &yAxis, &zAxis};
    for (int column = 0; column < 3; ++column)
        *axes[column] = {entry[0][column], entry[1][column], entry[2][column]};
    const KoGeVector3d offset = translation();
    origin = {offset.x, offset.y, offset.z};
}

KoGeVector3d KoGeMatrix3d::translation() const {
    return {entry[0][3], entry[1][3], entry[2][3]};
}

KoGeMatrix3d& KoGeMatrix3d::setTranslation(const KoGeVector3d& offset) {
    entry[0][3] = offset.x;
    entry[1][3] = offset.y;
    entry[2][3] = offset.z;
    return *this;
}

bool KoGeMatrix3d::isSingular() const {
    // Costs a full inversion, so a caller who needs the inverse anyway does better to call invert
    // and test its answer.
    KoGeMatrix3d copy = *this;
    return !copy.invert();
}

bool KoGeMatrix3d::invert() {
    // Gauss-Jordan with partial pivoting on [this | identity].
    double a[4][4];
    // Elimination works on this copy and on result, which is why an early return leaves the matrix
    // as it was.
    std::copy(&entry[0][0], &entry[0][0] + 16, &a[0][0]);
    KoGeMatrix3d result;
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            // Takes the largest magnitude at or below the diagonal, which avoids a zero pivot
            // where possible and limits rounding error. Candidates 0, 2, -5, 0 in the first column
            // select row 2.
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        }
        // The limit is absolute, not relative to the size of the entries: a matrix with 1e-13 as
        // its best pivot counts as singular.
        if (std::fabs(a[pivot][column]) < 1e-12)
            return false;
        // Both halves must take the same row operations, or result would no longer match the state
        // of a.
        std::swap(a[pivot], a[column]);
        std::swap(result.entry[pivot], result.entry[column]);
        // Taken before the loop, which changes the pivot itself to 1.
        const double scale = 1.0 / a[column][column];
        for (int k = 0; k < 4; ++k) {
            a[column][k] *= scale;
            result.entry[column][k] *= scale;
        }
        // Clears the rows above the pivot as well as those below, so no back substitution is
        // needed.
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Saved first because the loop below reduces this very entry to zero.
            const double factor = a[row][column];
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= factor * a[column][k];
                result.entry[row][k] -= factor * result.entry[column][k];
            }
        }
    }
    *this = result;
    return true;
}

KoGeMatrix3d KoGeMatrix3d::inverse() const {
    KoGeMatrix3d copy = *this;
    copy.invert();
    return copy;
}

KoGeMatrix3d KoGeMatrix3d::operator*(const KoGeMatrix3d& right) const {
    // A separate product keeps both operands intact while they are read, so a matrix can be
    // multiplied by itself.
    KoGeMatrix3d product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += entry[row][k] * right.entry[k][column];
            product.entry[row][column] = sum;
        }
    }
    return product;
}
