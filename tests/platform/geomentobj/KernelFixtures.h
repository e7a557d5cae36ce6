/*
 * Gives the kernel tests their inputs and comparisons. Model text, written out or generated, and
 * example files go through KoModelFileReader; the loaders record a test failure with line and
 * message but still return the model. ScratchFolder supplies a temporary place on disk for tests
 * that write files and clears it in its destructor. The curve helpers evaluate points on arcs,
 * build splines and compare curves by their run-time type.
 */
#pragma once
// Bodies, example models, scratch folders and curve checks shared by the
// kernel tests.

#include "geomentobj/KoModelFileReader.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeEllipArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "koge/KoGeNurbCurve3d.h"
#include "koge/KoGePolyline3d.h"

#include <BRepTools.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The text of a box body from (x0, y0, z0) to (x1, y1, z1), numbered like the cube.
inline std::string boxBody(std::uint64_t id, double x0, double y0, double z0, double x1, double y1,
                           double z1) {
    // Yields a body with no header, so the caller puts the komodel and kind lines in front. Each
    // lower bound must be less than its upper one, because the face normals below are constants
    // and some would point inwards on a mirrored box. std::to_string keeps six decimals, so
    // 0.0000004 comes out as 0.000000.
    std::string text = "body " + std::to_string(id) + "\n";
    const double xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
    // The corners go round the rectangle, first at z0 and then at z1: level 1 with i = 2 gives
    // vertex 7 at (x1, y1, z1). The edge statements below count on this order.
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < 4; ++i)
            text += "vertex " + std::to_string(level * 4 + i + 1) + " " + std::to_string(xs[i]) +
                    " " + std::to_string(ys[i]) + " " + std::to_string(level ? z1 : z0) + "\n";
    text += "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 5 6\nline 6 6 7\n"
            "line 7 7 8\nline 8 8 5\nline 9 1 5\nline 10 2 6\nline 11 3 7\nline 12 4 8\n"
            "face 0 0 -1\nloop 1 2 3 4\nface 0 0 1\nloop 5 6 7 8\nface 0 -1 0\nloop 1 10 5 9\n"
            "face 1 0 0\nloop 2 11 6 10\nface 0 1 0\nloop 3 12 7 11\nface -1 0 0\n"
            "loop 4 9 8 12\nend\n";
    return text;
}

inline KoModelFile modelFromText(const std::string& text) {
    KoModelFile model;
    const KoModelFileResult result = KoModelFileReader::readText(text, model);
    EXPECT_TRUE(result.ok()) << "line " << result.line << ": " << result.message;
    return model;
}

inline std::filesystem::path examplePath(const char* name) {
    // Climbs three folders from this source file's own path, so the examples are found through the
    // source tree; a relative __FILE__ would still depend on the working directory.
    // lexically_normal folds the dots as text without looking at the disk.
    return (std::filesystem::path(__FILE__).parent_path() / "../../../examples/models" / name)
        .lexically_normal();
}

inline KoModelFile readExample(const char* name) {
    KoModelFile model;
    const KoModelFileResult result = KoModelFileReader::readFile(examplePath(name), model);
    EXPECT_TRUE(result.ok()) << name << " line " << result.line << ": " << result.message;
    return model;
}

// A folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kerneltest-XXXXXX").string();
        // mkdtemp replaces the six X in place, which is why the pattern is a writable string. If
        // it fails, mRoot stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()))
            mRoot = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!mRoot.empty())
            std::filesystem::remove_all(mRoot, ignored);
    }
    // A copy would remove the same folder while the other owner may still be using it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path(const std::string& name) const { return mRoot / name; }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when its path is returned. Subfolders in the name must exist already.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    // The shape as a bare BREP model file.
    std::filesystem::path writeBrep(const std::string& name, const TopoDS_Shape& shape) const {
        EXPECT_TRUE(BRepTools::Write(shape, path(name).c_str()));
        return path(name);
    }

private:
    std::filesystem::path mRoot;
};

inline KoModelFile readModel(const std::filesystem::path& path) {
    KoModelFile model;
    const KoModelFileResult result = KoModelFileReader::readFile(path, model);
    EXPECT_TRUE(result.ok()) << path << " line " << result.line << ": " << result.message;
    return model;
}

// A cubic Bezier-like spline through its four poles on [0, 1], rational
// when weights are given.
inline Handle(Geom_BSplineCurve)
    cubicSpline(const gp_Pnt (&at)[4], const double* weights = nullptr) {
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 0; i < 4; ++i)
        poles(i + 1) = at[i];
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger multiplicities(1, 2);
    // Multiplicity 4, the degree plus one, at both knots clamps the curve: it starts at at[0] and
    // ends at at[3], while the middle poles just pull it. The sum 8 matches 4 poles + degree 3 +
    // 1.
    multiplicities.Init(4);
    if (!weights)
        return new Geom_BSplineCurve(poles, knots, multiplicities, 3);
    TColStd_Array1OfReal w(1, 4);
    for (int i = 0; i < 4; ++i)
        w(i + 1) = weights[i];
    return new Geom_BSplineCurve(poles, w, knots, multiplicities, 3);
}

inline KoGePoint3d pointAt(const KoGeCircArc3d& arc, double t) {
    // t runs from refVec towards normal x refVec: normal Z and refVec X make side Y, so t = pi/2
    // lands one radius along Y from the centre.
    const KoGeVector3d side = arc.normal().crossProduct(arc.refVec());
    return arc.center() + arc.refVec() * (arc.radius() * std::cos(t)) +
           side * (arc.radius() * std::sin(t));
}

inline KoGePoint3d pointAt(const KoGeEllipArc3d& arc, double t) {
    // t is the ellipse parameter, not the polar angle: with radii 2 and 1, t = pi/4 gives 1.414
    // along the major axis and 0.707 along the minor, a direction of about 26.6 degrees.
    return arc.center() + arc.majorAxis() * (arc.majorRadius() * std::cos(t)) +
           arc.minorAxis() * (arc.minorRadius() * std::sin(t));
}

inline void expectNear(const KoGePoint3d& actual, const KoGePoint3d& expected,
                       double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Curves of the same kind with the same fields.
inline bool sameCurve(const KoGeCurve3d& a, const KoGeCurve3d& b) {
    // Equal types make the casts below valid for b as well as for a.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case KoGe::kLineSeg3d:
        return static_cast<const KoGeLineSeg3d&>(a) == static_cast<const KoGeLineSeg3d&>(b);
    case KoGe::kCircArc3d:
        return static_cast<const KoGeCircArc3d&>(a) == static_cast<const KoGeCircArc3d&>(b);
    case KoGe::kEllipArc3d:
        return static_cast<const KoGeEllipArc3d&>(a) == static_cast<const KoGeEllipArc3d&>(b);
    case KoGe::kNurbCurve3d:
        return static_cast<const KoGeNurbCurve3d&>(a) == static_cast<const KoGeNurbCurve3d&>(b);
    case KoGe::kPolyline3d:
        return static_cast<const KoGePolyline3d&>(a) == static_cast<const KoGePolyline3d&>(b);
    default:
        // An unlisted kind counts as different, even from itself, so a new curve kind needs its
        // own case.
        return false;
    }
}

} // namespace kernel_test
