#pragma once
// Small bodies and curve evaluation shared by the kernel tests.

#include "geomentobj/KoModelFileReader.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kernel_test {

// A cube of edge 2 centred at the origin: vertices 1-4 at z = -1, 5-8 at
// z = +1; edges 1-4 bottom, 5-8 top, 9-12 upright.
inline const char* const kCube = R"(komodel 1
kind part
body 5
vertex 1 -1 -1 -1
vertex 2 1 -1 -1
vertex 3 1 1 -1
vertex 4 -1 1 -1
vertex 5 -1 -1 1
vertex 6 1 -1 1
vertex 7 1 1 1
vertex 8 -1 1 1
line 1 1 2
line 2 2 3
line 3 3 4
line 4 4 1
line 5 5 6
line 6 6 7
line 7 7 8
line 8 8 5
line 9 1 5
line 10 2 6
line 11 3 7
line 12 4 8
face 0 0 -1
loop 1 2 3 4
face 0 0 1
loop 5 6 7 8
face 0 -1 0
loop 1 10 5 9
face 1 0 0
loop 2 11 6 10
face 0 1 0
loop 3 12 7 11
face -1 0 0
loop 4 9 8 12
end
)";

inline KoModelFile modelFromText(const std::string& text) {
    KoModelFile model;
    const KoModelFileResult result = KoModelFileReader::readText(text, model);
    EXPECT_TRUE(result.ok()) << "line " << result.line << ": " << result.message;
    return model;
}

inline KoGePoint3d pointAt(const KoGeCircArc3d& arc, double t) {
    const KoGeVector3d side = arc.normal().crossProduct(arc.refVec());
    return arc.center() + arc.refVec() * (arc.radius() * std::cos(t)) +
           side * (arc.radius() * std::sin(t));
}

inline KoGePoint3d pointAt(const KoGeEllipArc3d& arc, double t) {
    return arc.center() + arc.majorAxis() * (arc.majorRadius() * std::cos(t)) +
           arc.minorAxis() * (arc.minorRadius() * std::sin(t));
}

inline void expectNear(const KoGePoint3d& actual, const KoGePoint3d& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

} // namespace kernel_test
