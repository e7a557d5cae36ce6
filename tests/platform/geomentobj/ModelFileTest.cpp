/*
 * Exercises reading and writing of model files, with example files and with input built on the
 * spot. The reading tests check bodies, ids, representations and the topology of one hole, then
 * drive a table of bad inputs through KoModelFileReader and compare status, line number and the
 * untouched target. The writing tests send a model through KoModelFileWriter and back, or spoil a
 * good model and expect a refusal with the output string unchanged. Small builders turn
 * OpenCASCADE shapes into STEP and BREP files inside a ScratchFolder.
 */
#include "KernelFixtures.h"

#include "geomentobj/KoGeometryFile.h"
#include "geomentobj/KoModelFileWriter.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace kernel_test;

// What reading one example should give. The edge and face counts apply to each body of the file,
// so a file whose bodies differ in these counts doesn't fit this table.
struct ExampleCase {
    const char* file;
    KoModelFileKind kind;
    std::vector<std::uint64_t> bodyIds;
    std::size_t edgesPerBody;
    std::size_t facesPerBody;
    std::wstring activeDesignView;
    std::size_t levelsOfDetail;
};

TEST(ModelFile, ExamplesReadWithTheirBodiesAndRepresentations) {
    // The STEP row comes from a file with no model statements to take names from, yet Master and
    // one level of detail are expected: the reader supplies them. Its single solid gets id 1.
    const ExampleCase cases[] = {
        {"block.kmodel", KoModelFileKind::kPart, {1}, 12, 6, L"Master", 1},
        {"lbracket.kmodel", KoModelFileKind::kPart, {7}, 27, 11, L"Master", 2},
        {"assembly.kmodel", KoModelFileKind::kAssembly, {1001, 1002}, 12, 6, L"Default", 2},
        // Bare geometry files: a part, and an assembly when it holds several solids.
        {"flange.step", KoModelFileKind::kPart, {1}, 23, 11, L"Master", 1},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const KoModelFile model = readExample(c.file);
        EXPECT_EQ(model.kind, c.kind);
        // Stops the test on a wrong body count, since the loop below indexes model.bodies by the
        // position of the expected ids.
        ASSERT_EQ(model.bodies.size(), c.bodyIds.size());
        for (std::size_t i = 0; i < c.bodyIds.size(); ++i) {
            EXPECT_EQ(model.bodies[i].id, c.bodyIds[i]);
            EXPECT_EQ(model.bodies[i].edges.size(), c.edgesPerBody);
            EXPECT_EQ(model.bodies[i].faces.size(), c.facesPerBody);
            EXPECT_NE(model.bodies[i].shape, nullptr);
        }
        EXPECT_EQ(model.representations.designViews.active, c.activeDesignView);
        EXPECT_EQ(model.representations.levelsOfDetail.names.size(), c.levelsOfDetail);
        EXPECT_EQ(model.representations.positionalReps.active, L"Master");
    }
}

// The base's hole: its rims are full circles of radius 6, each between the
// hole's cylinder (no normal) and a planar face on which it is an inner loop.
TEST(ModelFile, BracketHoleRimsAreFullCirclesBetweenItsCylinderAndThePlates) {
    const KoModelFile model = readExample("lbracket.kmodel");
    const KoModelBody& body = model.bodies.at(0);
    // The edge ids are written out here, so the test depends on the bracket's edges being numbered
    // the same way on each read. The heights 8 and 0 are the top and bottom of the base.
    const struct {
        std::int32_t edge;
        double z;
    } rims[] = {{18, 8.0}, {25, 0.0}};
    for (const auto& rim : rims) {
        SCOPED_TRACE(rim.edge);
        const KoModelEdge* edge = body.findEdge(rim.edge);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->shape, KoModelEdgeShape::kArc);
        // One vertex serves as both start and end, which is how a full circle appears among arcs.
        // The radius check below therefore needs just that vertex.
        EXPECT_EQ(edge->startVertex, edge->endVertex);
        expectNear(edge->arcCenter, {35, 20, rim.z}, 1e-9);
        EXPECT_NEAR(body.findVertex(edge->startVertex)->point.distanceTo(edge->arcCenter), 6.0,
                    1e-9);
        const auto faces = body.facesOfEdge(rim.edge);
        ASSERT_EQ(faces.size(), 2u);
        int planar = 0;
        for (const std::size_t f : faces) {
            // A zero normal marks a face that isn't planar, so it is left out of the count; of the
            // two faces on the rim, one must remain.
            if (body.faces[f].normal.length() == 0.0)
                continue; // the hole's cylinder
            ++planar;
            EXPECT_NEAR(std::fabs(body.faces[f].normal.z), 1.0, 1e-12);
            EXPECT_EQ(body.faces[f].loops.size(), 2u);
        }
        EXPECT_EQ(planar, 1);
    }
}

// The next test calls this ahead of its definition further down.
void writeStep(const TopoDS_Shape& shape, const std::filesystem::path& path);

TEST(ModelFile, ABareGeometryFileOfSeveralSolidsIsAnAssembly) {
    BRep_Builder builder;
    TopoDS_Compound parts;
    builder.MakeCompound(parts);
    // The boxes stand apart, at x 0 to 4 and x 10 to 12, so the x of a vertex tells which solid
    // its body came from.
    builder.Add(parts, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 4, 4, 4).Shape());
    builder.Add(parts, BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 2, 2, 2).Shape());
    const ScratchFolder scratch;
    writeStep(parts, scratch.path("parts.stp"));
    const KoModelFile model = readModel(scratch.path("parts.stp"));
    EXPECT_EQ(model.kind, KoModelFileKind::kAssembly);
    ASSERT_EQ(model.bodies.size(), 2u);
    EXPECT_EQ(model.bodies[0].id, 1u);
    EXPECT_EQ(model.bodies[1].id, 2u);
    // geometrySolid counts from 0 while these body ids count from 1, so body 2 is solid 1.
    EXPECT_EQ(model.bodies[1].geometrySolid, 1u);
    EXPECT_GE(model.bodies[1].vertices.front().point.x, 10.0);
    EXPECT_EQ(model.representations.designViews.names, std::vector<std::wstring>{L"Master"});
    EXPECT_EQ(model.representations.designViews.active, L"Master");
    EXPECT_EQ(model.representations.positionalReps.active, L"Master");
    EXPECT_EQ(model.representations.levelsOfDetail.active, L"Master");
    EXPECT_TRUE(model.representations.members.names.empty());
}

TEST(ModelFile, IdsAreTheSameOnEveryRead) {
    for (const char* file : {"lbracket.kmodel", "flange.step", "assembly.kmodel"}) {
        SCOPED_TRACE(file);
        // Two separate reads have to compare equal, which numbering by address or hash order
        // wouldn't ensure. Other tests here name items by number, such as edge 18 of the bracket
        // and face 5 in the written text, and rest on this.
        EXPECT_EQ(readExample(file), readExample(file));
    }
}

// A solid of a box whose shell lacks its top face.
TopoDS_Shape openBox() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    // Faces come in the explorer's order, and index 5 is the last of the box's six. The four edges
    // round the gap then belong to one face each, which is what makes the body open.
    int i = 0;
    for (TopExp_Explorer f(box, TopAbs_FACE); f.More(); f.Next(), ++i)
        if (i != 5)
            builder.Add(shell, f.Current());
    TopoDS_Solid solid;
    // BRep_Builder assembles what it is given without testing the shell for closure, so a solid
    // with a gap can be built at all.
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

void writeStep(const TopoDS_Shape& shape, const std::filesystem::path& path) {
    STEPControl_Writer writer;
    // A failed ASSERT leaves just this function; the calling test goes on and then meets a missing
    // or incomplete file. STEPControl_AsIs lets the shape's own type decide how it is written, so
    // a compound of solids and the bare face of a bad-input case go through the same call.
    ASSERT_EQ(writer.Transfer(shape, STEPControl_AsIs), IFSelect_RetDone);
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
}

std::string readText(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, which the cuts by offset further down rely on. A
    // file that can't be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every kind of bad input: the status, the line at fault, and nothing loaded.
TEST(ModelFile, BadInputAnswersItsStatusAndLoadsNothing) {
    using KoKernel::Status;
    const std::string head = "komodel 1\nkind part\n";
    const std::string square = "body 1\nvertex 1 0 0 0\nvertex 2 1 0 0\nvertex 3 1 1 0\n"
                               "vertex 4 0 1 0\nline 1 1 2\nline 2 2 3\nline 3 3 4\n";
    const std::string cube = std::string(kCube).substr(head.size());
    // This helper and the next change the first match and need one to exist. When find answers
    // npos, erase and replace throw std::out_of_range, so a mistyped part can't slip through as an
    // unchanged, good model.
    const auto without = [](std::string text, const std::string& part) {
        return text.erase(text.find(part), part.size());
    };
    const auto replaced = [](std::string text, const std::string& part, const std::string& by) {
        return text.replace(text.find(part), part.size(), by);
    };
    // Every face normal turned round: the body closes, inside out.
    const auto inverted = [](const std::string& text) {
        std::istringstream lines(text);
        std::string out, line;
        while (std::getline(lines, line)) {
            // The space after the word keeps face-attribute lines out. As an example, "face 0 0
            // -1" becomes "face -0.000000 -0.000000 1.000000", while the loop below it stays as it
            // was.
            if (line.rfind("face ", 0) == 0) {
                std::istringstream words(line.substr(5));
                double x = 0, y = 0, z = 0;
                words >> x >> y >> z;
                line = "face " + std::to_string(-x) + " " + std::to_string(-y) + " " +
                       std::to_string(-z);
            }
            out += line + "\n";
        }
        return out;
    };
    // The bracket's STEP text, kept whole so that cases can cut it or place a copy beside a model.
    // "ISO-10303-21;" and its line break make 14 characters, which is what substr(14) takes off in
    // the case without a header.
    const std::string bracket = readText(examplePath("geometry/lbracket.step"));
    struct Case {
        const char* why;
        Status status;
        // 0 stands for a fault not tied to one statement, such as a missing kind, a body without
        // end, or a geometry file read on its own.
        int line;
        // Writes the input into the folder and answers the file to read ("" for
        // the text read with no folder).
        std::function<std::string(const ScratchFolder&)> make;
    };
    // The returned lambda holds its own copy of the text, because it runs after this call has
    // returned.
    const auto model = [](std::string text) {
        return [text](const ScratchFolder& s) { return s.write("model.kmodel", text).string(); };
    };
    // Puts a second file beside the model, so that the geometry statement can find it by its bare
    // name. The file to read is still the model.
    const auto named = [](std::string text, std::string file, std::string contents) {
        return [=](const ScratchFolder& s) {
            s.write(file, contents);
            return s.write("model.kmodel", text).string();
        };
    };
    const auto huge = [](const char* file) {
        return [file](const ScratchFolder& s) {
            std::ofstream(s.path(file)) << "ISO-10303-21;\n";
            // Extends the file to one byte past the limit without writing that much data.
            // big.kmodel gets the STEP header too, which is no model header, so kTooLarge there
            // shows that size is judged before content.
            std::filesystem::resize_file(s.path(file), KoModelFileReader::kMaxBytes + 1);
            return s.path(file).string();
        };
    };
    const Case cases[] = {
        // The text of a model file.
        {"empty file", Status::kMalformedModel, 0, model("")},
        {"header missing", Status::kMalformedModel, 1, model("kind part\n")},
        {"unsupported version", Status::kMalformedModel, 1, model("komodel 2\nkind part\n")},
        {"no kind", Status::kMalformedModel, 0, model("komodel 1\n")},
        {"kind twice", Status::kMalformedModel, 3, model(head + "kind assembly\n")},
        {"unknown kind", Status::kMalformedModel, 2, model("komodel 1\nkind gizmo\n")},
        {"unknown statement", Status::kMalformedModel, 3, model(head + "colour red\n")},
        {"name not quoted", Status::kMalformedModel, 3, model(head + "design-view Master\n")},
        {"unterminated name", Status::kMalformedModel, 3, model(head + "design-view \"Master\n")},
        {"empty name", Status::kMalformedModel, 3, model(head + "design-view \"\"\n")},
        {"two active names", Status::kMalformedModel, 4,
         model(head + "design-view \"A\" active\ndesign-view \"B\" active\n")},
        {"name twice", Status::kMalformedModel, 4,
         model(head + "design-view \"A\"\ndesign-view \"A\"\n")},
        {"weld instances have no active one", Status::kMalformedModel, 3,
         model(head + "weld-instance \"W\" active\n")},
        {"vertex outside a body", Status::kMalformedModel, 3, model(head + "vertex 1 0 0 0\n")},
        {"body id twice", Status::kMalformedModel, 37, model(head + cube + cube)},
        {"bad body id", Status::kMalformedModel, 3, model(head + "body x\n")},
        {"missing coordinate", Status::kMalformedModel, 4, model(head + "body 1\nvertex 1 0 0\n")},
        {"not a finite number", Status::kMalformedModel, 4,
         model(head + "body 1\nvertex 1 0 0 nan\n")},
        {"extra word", Status::kMalformedModel, 4, model(head + "body 1\nvertex 1 0 0 0 0\n")},
        {"vertex id twice", Status::kMalformedModel, 5,
         model(head + "body 1\nvertex 1 0 0 0\nvertex 1 1 0 0\n")},
        {"zero-length line", Status::kMalformedModel, 6,
         model(head + "body 1\nvertex 1 0 0 0\nvertex 2 0 0 0\nline 1 1 2\n")},
        {"unknown vertex", Status::kMalformedModel, 5,
         model(head + "body 1\nvertex 1 0 0 0\nline 1 1 9\n")},
        {"arc radii differ", Status::kMalformedModel, 6,
         model(head + "body 1\nvertex 1 1 0 0\nvertex 2 0 2 0\narc 1 1 2 0 0 0 0 0 1\n")},
        {"arc off its plane", Status::kMalformedModel, 6,
         model(head + "body 1\nvertex 1 1 0 0\nvertex 2 0 0 1\narc 1 1 2 0 0 0 0 0 1\n")},
        {"arc normal zero", Status::kMalformedModel, 5,
         model(head + "body 1\nvertex 1 1 0 0\narc 1 1 1 0 0 0 0 0 0\n")},
        {"edge id twice", Status::kMalformedModel, 11, model(head + square + "line 3 4 1\n")},
        {"loop not closed", Status::kMalformedModel, 12,
         model(head + square + "face 0 0 1\nloop 1 2 3\n")},
        {"unknown edge in loop", Status::kMalformedModel, 13,
         model(head + square + "line 4 4 1\nface 0 0 1\nloop 1 2 3 4 9\n")},
        {"edge twice in loop", Status::kMalformedModel, 13,
         model(head + square + "line 4 4 1\nface 0 0 1\nloop 1 2 3 4 1\n")},
        {"loop without a face", Status::kMalformedModel, 11, model(head + square + "loop 1 2 3\n")},
        {"face normal zero", Status::kMalformedModel, 4, model(head + "body 1\nface 0 0 0\n")},
        {"body without end", Status::kMalformedModel, 0, model(head + "body 1\n")},
        {"body inside a body", Status::kMalformedModel, 4, model(head + "body 1\nbody 2\n")},
        {"end outside a body", Status::kMalformedModel, 3, model(head + "end\n")},
        {"thumbnail twice", Status::kMalformedModel, 4,
         model(head + "thumbnail \"a.png\"\nthumbnail \"b.png\"\n")},
        {"header twice", Status::kMalformedModel, 3, model(head + "komodel 1\n")},
        // Inline bodies that are no closed solid, told on their 'body' line.
        {"body without faces", Status::kOpenBody, 3, model(head + "body 1\nend\n")},
        {"a face missing", Status::kOpenBody, 3,
         model(head + without(cube, "face 0 1 0\nloop 3 12 7 11\n"))},
        {"an arc bounds one planar face", Status::kOpenBody, 3,
         model(head + "body 1\nvertex 1 1 0 0\nvertex 2 -1 0 0\narc 1 1 2 0 0 0 0 0 1\n"
                      "line 2 2 1\nface 0 0 1\nloop 1 2\nend\n")},
        {"normals point in", Status::kMalformedModel, 3, model(head + inverted(cube))},
        {"one normal turned", Status::kMalformedModel, 3,
         model(head + replaced(cube, "face 1 0 0", "face -1 0 0"))},
        {"a vertex off its face", Status::kMalformedModel, 3,
         model(head + replaced(cube, "vertex 8 -1 1 1", "vertex 8 -1 1 1.5"))},
        {"a loop of two chains", Status::kMalformedModel, 3,
         model(head + "body 1\nvertex 1 0 0 0\nvertex 2 1 0 0\nvertex 3 0 1 0\nvertex 4 5 0 0\n"
                      "vertex 5 6 0 0\nvertex 6 5 1 0\nline 1 1 2\nline 2 2 3\nline 3 3 1\n"
                      "line 4 4 5\nline 5 5 6\nline 6 6 4\nface 0 0 1\nloop 1 2 3 4 5 6\nend\n")},
        // Geometry files a model names.
        {"geometry in a text without a folder", Status::kMalformedModel, 3,
         [&](const ScratchFolder&) { return std::string(); }},
        {"geometry file missing", Status::kFileError, 3,
         model(head + "geometry \"missing.step\"\n")},
        {"geometry of another kind", Status::kMalformedModel, 3,
         named(head + "geometry \"part.txt\"\n", "part.txt", "x")},
        {"geometry not STEP", Status::kMalformedModel, 3,
         named(head + "geometry \"part.step\"\n", "part.step",
               "ISO-10303-21;\nnonsense\nEND-ISO-10303-21;\n")},
        {"geometry cut short", Status::kMalformedModel, 3,
         named(head + "geometry \"part.step\"\n", "part.step",
               bracket.substr(0, bracket.size() / 2))},
        {"geometry body id taken", Status::kMalformedModel, 37,
         named(head + "body 7\n" + cube.substr(cube.find('\n') + 1) + "geometry \"part.step\" 7\n",
               "part.step", bracket)},
        {"face attribute of an inline body", Status::kMalformedModel, 37,
         model(head + cube + "face-attribute 5 1 \"A\" 1\n")},
        {"face attribute before its geometry", Status::kMalformedModel, 3,
         named(head + "face-attribute 1 1 \"A\" 1\ngeometry \"part.step\"\n", "part.step",
               bracket)},
        {"face attribute of face 0", Status::kMalformedModel, 4,
         named(head + "geometry \"part.step\"\nface-attribute 1 0 \"A\" 1\n", "part.step",
               bracket)},
        {"face attribute past the last face", Status::kMalformedModel, 4,
         named(head + "geometry \"part.step\"\nface-attribute 1 99999 \"A\" 1\n",
               "part.step", bracket)},
        {"face attribute without name", Status::kMalformedModel, 4,
         named(head + "geometry \"part.step\"\nface-attribute 1 1 \"\" 1\n", "part.step",
               bracket)},
        {"body version twice", Status::kMalformedModel, 4,
         model(head + "body-version 2180\nbody-version 2180\n")},
        {"body version 0", Status::kMalformedModel, 3, model(head + "body-version 0\n")},
        {"geometry too large", Status::kTooLarge, 3,
         [&](const ScratchFolder& s) {
             huge("part.step")(s);
             return s.write("model.kmodel", head + "geometry \"part.step\"\n").string();
         }},
        // Geometry files read on their own.
        {"STEP without its header", Status::kMalformedModel, 0,
         [&](const ScratchFolder& s) { return s.write("a.step", bracket.substr(14)).string(); }},
        {"STEP cut short", Status::kMalformedModel, 0,
         [&](const ScratchFolder& s) {
             // Forty bytes are more than the 17 characters of "END-ISO-10303-21;" that close a
             // STEP file, so the start is good and the end mark is gone.
             return s.write("a.stp", bracket.substr(0, bracket.size() - 40)).string();
         }},
        {"STEP with no solid", Status::kMalformedModel, 0,
         [&](const ScratchFolder& s) {
             // A flat unit square can be exported, yet it holds no solid from which a body could
             // be made.
             writeStep(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape(), s.path("face.step"));
             return s.path("face.step").string();
         }},
        {"BREP of a solid that does not close", Status::kOpenBody, 0,
         [&](const ScratchFolder& s) { return s.writeBrep("open.brep", openBox()).string(); }},
        {"BREP cut short", Status::kMalformedModel, 0,
         [&](const ScratchFolder& s) {
             // Half of a good file keeps a proper beginning, so the fault lies further in than in
             // the nonsense case.
             const std::string whole =
                 readText(s.writeBrep("box.brep", BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
             return s.write("cut.brep", whole.substr(0, whole.size() / 2)).string();
         }},
        {"BREP of nonsense", Status::kMalformedModel, 0,
         [&](const ScratchFolder& s) { return s.write("x.brep", "no shape here\n").string(); }},
        {"model file too large", Status::kTooLarge, 0, huge("big.kmodel")},
        {"STEP file too large", Status::kTooLarge, 0, huge("big.step")},
        {"missing file", Status::kFileError, 0,
         [](const ScratchFolder& s) { return s.path("none.kmodel").string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new folder for each case, so a file left by one can't satisfy the next.
        const ScratchFolder scratch;
        const std::string file = c.make(scratch);
        KoModelFile model;
        // The marker shows whether a failed read wrote to its target; bodies starts empty and must
        // stay so.
        model.thumbnail = L"untouched";
        const KoModelFileResult result =
            file.empty() ? KoModelFileReader::readText(head + "geometry \"a.step\"\n", model)
                         : KoModelFileReader::readFile(file, model);
        EXPECT_EQ(result.status, c.status) << result.message;
        EXPECT_EQ(result.line, c.line) << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(model.thumbnail, L"untouched");
        EXPECT_TRUE(model.bodies.empty());
    }
}

// A model of inline and geometry bodies, written into another folder: the
// geometry statement names its file from there and the model reads back equal.
TEST(ModelFile, WrittenModelsReadBackEqual) {
    // Joins a body described by statements to one taken from a STEP file, since the two are stored
    // differently: the first is spelled out in the text, the second is named by a geometry
    // statement.
    KoModelFile model = readExample("block.kmodel");
    model.bodies.push_back(readExample("lbracket.kmodel").bodies[0]);
    model.kind = KoModelFileKind::kSheetMetal;
    model.hasFlatPattern = true;
    // Quotes, a backslash and a letter outside ASCII: the writer has to encode them so that the
    // quoted name reads back the same.
    model.thumbnail = L"thumbs/\"bracket\" \\ \u00e9.png";
    // The first field lists the names and the second gives the active one, which is left empty for
    // presentationViews. weldInstances is a plain list with no active name.
    model.representations.members = {{L"Default", L"Wide"}, L"Wide"};
    model.representations.presentationViews = {{L"Explosion 1"}, L""};
    model.representations.weldInstances = {L"Weld1"};
    model.bodies[0].faces[2].attributes.push_back({L"Corvane_Color_Face", {2, -7}});
    // Faces count from 1 in the file, so index 4 here is face 5 in the text expected below. Marks
    // has no values, so its statement ends after the name.
    model.bodies[1].faces[4].attributes.push_back({L"Corvane_Color_Face", {4}});
    model.bodies[1].faces[4].attributes.push_back({L"Marks", {}});
    model.bodyVersion = 2180;

    const ScratchFolder scratch;
    // The subfolder is made before writing, and it puts the model somewhere other than the
    // example's own folder, so a geometry path copied over unchanged would not fit.
    std::filesystem::create_directories(scratch.path("out"));
    const std::filesystem::path path = scratch.path("out/written.kmodel");
    ASSERT_TRUE(KoModelFileWriter::writeFile(path, model).ok());
    const std::string text = readText(path);
    // A geometry name is resolved against the folder of the model file, so the expected path is
    // relative to out. It is worked out as text, without following links on disk.
    const std::string relative =
        examplePath("geometry/lbracket.step").lexically_proximate(scratch.path("out")).string();
    // One search string for four lines pins their order too. The attributes have to come after the
    // geometry they refer to, because the reader refuses a face-attribute that precedes it.
    EXPECT_NE(text.find("geometry \"" + relative + "\" 7\n"
                        "face-attribute 7 5 \"Corvane_Color_Face\" 4\n"
                        "face-attribute 7 5 \"Marks\"\n"
                        "body-version 2180\n"),
              std::string::npos)
        << text;
    KoModelFile reread;
    ASSERT_TRUE(KoModelFileReader::readFile(path, reread).ok());
    EXPECT_EQ(reread, model);
}

TEST(ModelFile, WriterRefusesModelsThatWouldNotReadBack) {
    // The block is body 0 and the bracket body 1, and the spoilers below reach for those
    // positions. They also need the block example to list at least two design views, since one of
    // them changes names[1].
    KoModelFile good = readExample("block.kmodel");
    good.bodies.push_back(readExample("lbracket.kmodel").bodies[0]);
    struct Case {
        const char* why;
        // A plain function pointer, so the lambdas can't capture anything and act on the model
        // they are handed.
        void (*spoil)(KoModelFile&);
    };
    // A line break matters because the format is read line by line: inside a name it would split
    // one statement into two. Dropping the last face leaves five of the block's six, so the edges
    // round the gap have a single face.
    const Case cases[] = {
        {"line break in a name",
         [](KoModelFile& m) { m.representations.designViews.names[1] = L"a\nb"; }},
        {"active name not listed",
         [](KoModelFile& m) { m.representations.designViews.active = L"X"; }},
        {"loop names an unknown edge",
         [](KoModelFile& m) { m.bodies[0].faces[0].loops[0][0] = 99; }},
        {"inline faces that do not close", [](KoModelFile& m) { m.bodies[0].faces.pop_back(); }},
        {"a line break in an attribute's name",
         [](KoModelFile& m) {
             m.bodies[1].faces[0].attributes.push_back({L"A\nB", {1}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Spoils a copy, so that faults don't add up from one case to the next.
        KoModelFile model = good;
        c.spoil(model);
        std::string text = "untouched";
        EXPECT_EQ(KoModelFileWriter::toText(model, text).status, KoKernel::Status::kUnsupported);
        // A writer that built its text directly in the output would fail here, as several of the
        // faults lie behind statements that are good.
        EXPECT_EQ(text, "untouched");
    }
}

} // namespace
