#include "geomentobj/KoModelFileReader.h"
#include "geomentobj/KoModelFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

std::filesystem::path examplePath(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "../../../examples/models" / name;
}

KoModelFile readExample(const char* name) {
    KoModelFile model;
    const KoModelFileResult result = KoModelFileReader::readFile(examplePath(name), model);
    EXPECT_TRUE(result.ok()) << name << " line " << result.line << ": " << result.message;
    return model;
}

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
    const ExampleCase cases[] = {
        {"block.kmodel", KoModelFileKind::kPart, {1}, 12, 6, L"Master", 1},
        {"lbracket.kmodel", KoModelFileKind::kPart, {7}, 20, 8, L"Master", 2},
        {"assembly.kmodel", KoModelFileKind::kAssembly, {1001, 1002}, 12, 6, L"Default", 2},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const KoModelFile model = readExample(c.file);
        EXPECT_EQ(model.kind, c.kind);
        ASSERT_EQ(model.bodies.size(), c.bodyIds.size());
        for (std::size_t i = 0; i < c.bodyIds.size(); ++i) {
            EXPECT_EQ(model.bodies[i].id, c.bodyIds[i]);
            EXPECT_EQ(model.bodies[i].edges.size(), c.edgesPerBody);
            EXPECT_EQ(model.bodies[i].faces.size(), c.facesPerBody);
        }
        EXPECT_EQ(model.representations.designViews.active, c.activeDesignView);
        EXPECT_EQ(model.representations.levelsOfDetail.names.size(), c.levelsOfDetail);
        EXPECT_EQ(model.representations.positionalReps.active, L"Master");
    }
}

TEST(ModelFile, BracketHoleIsTwoFullCirclesInnerLoopsOfTheBaseFaces) {
    const KoModelFile model = readExample("lbracket.kmodel");
    const KoModelBody& body = model.bodies.at(0);
    for (const std::int32_t id : {19, 20}) {
        const KoModelEdge* edge = body.findEdge(id);
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->shape, KoModelEdgeShape::kArc);
        const auto faces = body.facesOfEdge(id);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(body.faces[faces[0]].loops.size(), 2u);
        EXPECT_EQ(body.faces[faces[0]].loops[1], std::vector<std::int32_t>{id});
    }
}

// Each text holds one fault on the given line.
TEST(ModelFile, MalformedFilesAreRejectedWithTheirLineAndLeaveTheModelAlone) {
    const std::string head = "komodel 1\nkind part\n";
    const std::string square = "body 1\nvertex 1 0 0 0\nvertex 2 1 0 0\nvertex 3 1 1 0\n"
                               "vertex 4 0 1 0\nline 1 1 2\nline 2 2 3\nline 3 3 4\n";
    struct Case {
        std::string text;
        int line;
        const char* why;
    };
    const Case cases[] = {
        {"", 0, "no header"},
        {"kind part\n", 1, "header missing"},
        {"komodel 2\nkind part\n", 1, "unsupported version"},
        {"komodel 1\n", 0, "no kind"},
        {head + "kind assembly\n", 3, "kind twice"},
        {"komodel 1\nkind gizmo\n", 2, "unknown kind"},
        {head + "colour red\n", 3, "unknown statement"},
        {head + "design-view Master\n", 3, "name not quoted"},
        {head + "design-view \"Master\n", 3, "unterminated name"},
        {head + "design-view \"\"\n", 3, "empty name"},
        {head + "design-view \"A\" active\ndesign-view \"B\" active\n", 4, "two active names"},
        {head + "design-view \"A\"\ndesign-view \"A\"\n", 4, "name twice"},
        {head + "weld-instance \"W\" active\n", 3, "weld instances have no active one"},
        {head + "vertex 1 0 0 0\n", 3, "vertex outside a body"},
        {head + "body 1\nend\nbody 1\nend\n", 5, "body id twice"},
        {head + "body x\n", 3, "bad body id"},
        {head + "body 1\nvertex 1 0 0\n", 4, "missing coordinate"},
        {head + "body 1\nvertex 1 0 0 nan\n", 4, "not a finite number"},
        {head + "body 1\nvertex 1 0 0 0 0\n", 4, "extra word"},
        {head + "body 1\nvertex 1 0 0 0\nvertex 1 1 0 0\n", 5, "vertex id twice"},
        {head + "body 1\nvertex 1 0 0 0\nvertex 2 0 0 0\nline 1 1 2\n", 6, "zero-length line"},
        {head + "body 1\nvertex 1 0 0 0\nline 1 1 9\n", 5, "unknown vertex"},
        {head + "body 1\nvertex 1 1 0 0\nvertex 2 0 2 0\narc 1 1 2 0 0 0 0 0 1\n", 6,
         "arc radii differ"},
        {head + "body 1\nvertex 1 1 0 0\nvertex 2 0 0 1\narc 1 1 2 0 0 0 0 0 1\n", 6,
         "arc off its plane"},
        {head + "body 1\nvertex 1 1 0 0\narc 1 1 1 0 0 0 0 0 0\n", 5, "arc normal zero"},
        {head + square + "line 3 4 1\n", 11, "edge id twice"},
        {head + square + "face 0 0 1\nloop 1 2 3\n", 12, "loop not closed"},
        {head + square + "line 4 4 1\nface 0 0 1\nloop 1 2 3 4 9\n", 13, "unknown edge in loop"},
        {head + square + "line 4 4 1\nface 0 0 1\nloop 1 2 3 4 1\n", 13, "edge twice in loop"},
        {head + square + "loop 1 2 3\n", 11, "loop without a face"},
        {head + "body 1\nface 0 0 0\n", 4, "face normal zero"},
        {head + "body 1\n", 0, "body without end"},
        {head + "body 1\nbody 2\n", 4, "body inside a body"},
        {head + "end\n", 3, "end outside a body"},
        {head + "thumbnail \"a.png\"\nthumbnail \"b.png\"\n", 4, "thumbnail twice"},
        {head + "komodel 1\n", 3, "header twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KoModelFile model;
        model.thumbnail = L"untouched";
        const KoModelFileResult result = KoModelFileReader::readText(c.text, model);
        EXPECT_EQ(result.status, KoKernel::Status::kMalformedModel);
        EXPECT_EQ(result.line, c.line) << result.message;
        EXPECT_FALSE(result.message.empty());
        EXPECT_EQ(model.thumbnail, L"untouched");
        EXPECT_TRUE(model.bodies.empty());
    }
}

TEST(ModelFile, MissingFileIsAFileError) {
    KoModelFile model;
    EXPECT_EQ(KoModelFileReader::readFile(examplePath("no-such.kmodel"), model).status,
              KoKernel::Status::kFileError);
}

TEST(ModelFile, WrittenModelsReadBackEqual) {
    KoModelFile model = readExample("lbracket.kmodel");
    model.kind = KoModelFileKind::kSheetMetal;
    model.hasFlatPattern = true;
    model.thumbnail = L"thumbs/\"bracket\" \\ \u00e9.png";
    model.representations.members = {{L"Default", L"Wide"}, L"Wide"};
    model.representations.presentationViews = {{L"Explosion 1"}, L""};
    model.representations.weldInstances = {L"Weld1"};
    model.bodies[0].faces[2].attributes.push_back({L"Corvane_Color_Face", {2, -7}});
    model.bodies[0].vertices[0].point.x = 0.1 + 0.2; // needs every digit to read back

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "geomentobj_roundtrip.kmodel";
    ASSERT_TRUE(KoModelFileWriter::writeFile(path, model).ok());
    KoModelFile reread;
    ASSERT_TRUE(KoModelFileReader::readFile(path, reread).ok());
    std::filesystem::remove(path);
    EXPECT_EQ(reread, model);
}

TEST(ModelFile, WriterRefusesModelsThatWouldNotReadBack) {
    const KoModelFile good = readExample("block.kmodel");
    struct Case {
        const char* why;
        void (*spoil)(KoModelFile&);
    };
    const Case cases[] = {
        {"line break in a name",
         [](KoModelFile& m) { m.representations.designViews.names[1] = L"a\nb"; }},
        {"active name not listed",
         [](KoModelFile& m) { m.representations.designViews.active = L"X"; }},
        {"loop names an unknown edge",
         [](KoModelFile& m) { m.bodies[0].faces[0].loops[0][0] = 99; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KoModelFile model = good;
        c.spoil(model);
        std::string text = "untouched";
        EXPECT_EQ(KoModelFileWriter::toText(model, text).status, KoKernel::Status::kUnsupported);
        EXPECT_EQ(text, "untouched");
    }
}

} // namespace
