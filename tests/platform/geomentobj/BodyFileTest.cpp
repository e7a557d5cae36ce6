// The kernel's body file: a body's solid as BREP text, read back with the
// same numbering, and bodies renumbered with their attributes on the faces
// they were on.

#include "KernelFixtures.h"

#include "geomentobj/KoBodyFile.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace kernel_test;
using KoKernel::Status;

// Takes bodies through BREP text and back, then checks that renumbering agrees with that trip and
// that failures leave the output alone. The good cases go through KoBodyFile::toText and fromText.
// The bad ones need text that no KoModelBody stands behind, so brepOf writes a bare OpenCascade
// shape to a string with BRepTools. In each case the caller hands fromText the id the body is to
// carry.
std::string brepOf(const TopoDS_Shape& shape) {
    std::ostringstream out;
    BRepTools::Write(shape, out);
    return out.str();
}

// A body read from a geometry file comes back from its body file as it was.
TEST(BodyFile, AGeometryBodyReadsBackFromItsFileAsItWas) {
    const KoModelBody bracket = readExample("lbracket.kmodel").bodies[0];
    std::string text;
    ASSERT_TRUE(KoBodyFile::toText(bracket, text).ok());
    // OpenCascade puts these words in the header of its BREP text. On failure only the first 40
    // characters are printed, not the whole solid.
    EXPECT_NE(text.find("CASCADE Topology"), std::string::npos) << text.substr(0, 40);
    KoModelBody read;
    ASSERT_TRUE(KoBodyFile::fromText(text, bracket.id, read).ok());
    EXPECT_EQ(read.id, bracket.id);
    EXPECT_EQ(read.vertices, bracket.vertices);
    EXPECT_EQ(read.edges, bracket.edges);
    EXPECT_EQ(read.faces, bracket.faces);
    // The body read back stands on its text alone and names no geometry file.
    EXPECT_TRUE(read.geometryFile.empty());
}

// An inline cube is renumbered in its solid's order: each face keeps its
// normal and its attributes, and the renumbered body is its own body file's.
TEST(BodyFile, RenumberingKeepsEachAttributeOnItsFace) {
    // The two marks carry different names, so each face's expected normal can still be told once
    // renumbering has changed the face order.
    KoModelBody cube = modelFromText(kCube).bodies[0];
    cube.faces[3].attributes.push_back({L"Corvane_Color_Face", {3}}); // normal +x
    cube.faces[5].attributes.push_back({L"Other", {}});                // normal -x
    KoModelBody renumbered;
    ASSERT_TRUE(KoBodyFile::renumbered(cube, renumbered).ok());
    EXPECT_EQ(renumbered.id, 5u);
    ASSERT_EQ(renumbered.faces.size(), 6u);
    // Counting the marked faces matters: if renumbering dropped the attributes, the loop would
    // skip every face and check nothing.
    int marked = 0;
    for (const KoModelFace& face : renumbered.faces) {
        if (face.attributes.empty())
            continue;
        ++marked;
        const KoGeVector3d expected = face.attributes[0].name == L"Other"
                                          ? KoGeVector3d(-1, 0, 0)
                                          : KoGeVector3d(1, 0, 0);
        EXPECT_NEAR((face.normal - expected).length(), 0.0, 1e-9);
    }
    EXPECT_EQ(marked, 2);

    std::string text;
    ASSERT_TRUE(KoBodyFile::toText(renumbered, text).ok());
    KoModelBody again;
    ASSERT_TRUE(KoBodyFile::fromText(text, 5, again).ok());
    EXPECT_EQ(again.edges, renumbered.edges);
    ASSERT_EQ(again.faces.size(), renumbered.faces.size());
    for (std::size_t k = 0; k < again.faces.size(); ++k) {
        // Compared exactly, without a tolerance: reading the text must give the same numbers and
        // the same face order as the renumbered body.
        EXPECT_EQ(again.faces[k].normal, renumbered.faces[k].normal);
        EXPECT_EQ(again.faces[k].loops, renumbered.faces[k].loops);
    }
}

TEST(BodyFile, BadTextAnswersItsStatusAndLeavesTheBody) {
    const std::string box = brepOf(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    // Two unit boxes, one from x = 0 to 1 and one from x = 5 to 6, so the compound holds two
    // separate solids where a body needs one.
    TopoDS_Compound two;
    BRep_Builder builder;
    builder.MakeCompound(two);
    builder.Add(two, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    builder.Add(two, BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 1, 1, 1).Shape());
    const struct {
        const char* why;
        std::string text;
        Status status;
    } cases[] = {
        {"empty", "", Status::kMalformedModel},
        {"nonsense", "no shape here\n", Status::kMalformedModel},
        {"cut short", box.substr(0, box.size() / 2), Status::kMalformedModel},
        {"two solids", brepOf(two), Status::kMalformedModel},
        {"a face, no solid", brepOf(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape()),
         Status::kMalformedModel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The id 99 differs from the 1 handed to fromText, so a body written to before the failure
        // was found would show.
        KoModelBody body;
        body.id = 99;
        const KoModelFileResult result = KoBodyFile::fromText(c.text, 1, body);
        EXPECT_EQ(result.status, c.status) << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(body.id, 99u);
        EXPECT_FALSE(body.shape);
    }
    // A default body has no shape. Both calls answer kUnsupported for it, not the kMalformedModel
    // that stands for bad text, and toText leaves the string as it was.
    KoModelBody unbuilt;
    std::string text = "untouched";
    EXPECT_EQ(KoBodyFile::toText(unbuilt, text).status, Status::kUnsupported);
    EXPECT_EQ(text, "untouched");
    KoModelBody out;
    EXPECT_EQ(KoBodyFile::renumbered(unbuilt, out).status, Status::kUnsupported);
}

} // namespace
