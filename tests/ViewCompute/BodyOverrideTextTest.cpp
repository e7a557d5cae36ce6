// The body-override text of a view and the body-override operations of the
// in-process computation: the folder comes from the service host, asked at
// each use; the file lands inside that folder; the text says what the
// library gave, complete also when it gave nothing.

#include "ViewCompute/CutBodyTextsFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using BodyOverrideTextTest = CutBodyTextsTest;

// The matrix starts as the identity, so only the fourth column is set. Written row by row, the
// offsets therefore close the first three rows: translation(1, 2, 3) gives
// [1,0,0,1],[0,1,0,2],[0,0,1,3].
KoGeMatrix3d translation(double x, double y, double z) {
    KoGeMatrix3d matrix;
    matrix(0, 3) = x;
    matrix(1, 3) = y;
    matrix(2, 3) = z;
    return matrix;
}

// A file that cannot be opened reads as an empty string, so a missing dump shows up as a failed
// comparison.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An entry with a file name is a cut body and one with an empty name is the uncut body. Path {4,2}
// has both kinds, so it stands in cutBodyPaths and in normalBodyPaths, while {4} is in the second
// list only.
TEST_F(BodyOverrideTextTest, NamedFilesWithTheirTransformsAndTheUncutPaths) {
    useHost();
    host.setBodyOverrideFolder(KoString::fromUtf8(file("bodies/")));
    std::filesystem::create_directories(file("bodies"));
    kotest::addVizorraView(*library, 77, 0, kobk::ViewData());
    kotest::setVizorraSourceId(*library, 77, u"design-3");
    // The entries are given out of order on purpose. The text sorts paths ({} before {4} before
    // {4,2}) and the names within a path, and each transform moves with its name: "a" brings the
    // identity ahead of the moved "b".
    kotest::setVizorraBodyOverrides(
        *library, 77,
        {{{4, 2}, {{"b", translation(1, 2, 3)}, {"", KoGeMatrix3d()}, {"a", KoGeMatrix3d()}}},
         {{4}, {{"", KoGeMatrix3d()}}},
         {{}, {{"c", translation(0.1, 0, -2.5)}}}});

    KoString text;
    ASSERT_TRUE(computation->getCutBodiesJson(77, text));
    const std::string identity = "[[1.0,0.0,0.0,0.0],[0.0,1.0,0.0,0.0],[0.0,0.0,1.0,0.0],"
                                 "[0.0,0.0,0.0,1.0]]";
    const std::string moved = "[[1.0,0.0,0.0,1.0],[0.0,1.0,0.0,2.0],[0.0,0.0,1.0,3.0],"
                              "[0.0,0.0,0.0,1.0]]";
    // Seventeen significant digits are written, so 0.1 appears as the double nearest to it. Whole
    // values keep their ".0".
    const std::string fractional = "[[1.0,0.0,0.0,0.10000000000000001],[0.0,1.0,0.0,0.0],"
                                   "[0.0,0.0,1.0,-2.5],[0.0,0.0,0.0,1.0]]";
    // cutBodyPaths, cutBodyTransforms and sabFilePaths run in parallel: index 0 of each belongs to
    // the empty path, written as null, and index 1 to [4,2]. The text ends with a newline, which
    // is part of the comparison.
    EXPECT_EQ(text.toUtf8(), "{\"overrides\":{\"cutBodyPaths\":[null,[4,2]],"
                             "\"cutBodyTransforms\":[[" +
                                 fractional + "],[" + identity + "," + moved +
                                 "]],\"normalBodyPaths\":[[4],[4,2]],\"sabDir\":\"" +
                                 file("bodies/") +
                                 "\",\"sabFilePaths\":[[\"c\"],[\"a\",\"b\"]],\"viewId\":77},"
                                 "\"sourceId\":\"design-3\"}\n");
}

// The library holds no view under this key, yet the call succeeds: the lists are null rather than
// [], and the source id is empty. The key is 2^64 - 1, which would come out as -1 if it passed
// through a signed number.
TEST_F(BodyOverrideTextTest, WhatTheLibraryCannotGiveStillMakesACompleteText) {
    useHost();
    host.setBodyOverrideFolder(KoString::fromUtf8(file("")));
    KoString text;
    ASSERT_TRUE(computation->getCutBodiesJson(18446744073709551615ull, text));
    EXPECT_EQ(text.toUtf8(), "{\"overrides\":{\"cutBodyPaths\":null,\"cutBodyTransforms\":null,"
                             "\"normalBodyPaths\":null,\"sabDir\":\"" +
                                 file("") +
                                 "\",\"sabFilePaths\":null,\"viewId\":18446744073709551615},"
                                 "\"sourceId\":\"\"}\n");
}

// The folder followed directly by the file's name would put the file beside
// the folder; the separator is added when the folder has none.
TEST_F(BodyOverrideTextTest, TheFileLandsInsideTheFolder) {
    useHost();
    std::filesystem::create_directories(file("out"));
    kotest::addVizorraView(*library, 5, 0, kobk::ViewData());
    kotest::setVizorraBodyOverrides(*library, 5, {{{1}, {{"a", KoGeMatrix3d()}}}});
    const std::string inside = file("out/Preview_Body.qvi");
    struct Case {
        std::string folder;
        // The second argument as the call record shows it: the quoted path, or none when no file
        // is asked for.
        std::string fileArgument;
    };
    // With an empty folder the library is still called, but without a file, so nothing is written
    // to the working directory.
    for (const Case& c : {Case{file("out"), "\"" + inside + "\""},
                          Case{file("out/"), "\"" + inside + "\""}, Case{"", "none"}}) {
        SCOPED_TRACE(c.folder);
        // Empties the call record, so the comparison below sees this case's single call. The view
        // and its bodies are set again afterwards.
        kotest::resetVizorra();
        kotest::addVizorraView(*library, 5, 0, kobk::ViewData());
        kotest::setVizorraBodyOverrides(*library, 5, {{{1}, {{"a", KoGeMatrix3d()}}}});
        // A file left by the previous case would make the existence check pass without a new dump.
        std::filesystem::remove(inside);
        host.setBodyOverrideFolder(KoString::fromUtf8(c.folder));
        KoString text;
        ASSERT_TRUE(computation->getCutBodiesJson(5, text));
        EXPECT_EQ(callsOf("dumpViewBodyOverrides"),
                  std::vector<std::string>{"5, " + c.fileArgument + ", false"});
        EXPECT_EQ(std::filesystem::exists(inside), c.fileArgument != "none");
    }
    // The name that plain joining of "out" and the file name would have produced.
    EXPECT_FALSE(std::filesystem::exists(file("outPreview_Body.qvi")));
}

// The host module may replace or drop its host between two calls: each call
// asks the object library anew and never reaches a host that is gone.
TEST_F(BodyOverrideTextTest, TheServiceHostIsAskedAtEachUse) {
    // No host is set yet. The call has to fail before it touches the text or the library.
    KoString text(L"unchanged");
    EXPECT_FALSE(computation->getCutBodiesJson(5, text));
    EXPECT_EQ(text, KoString(L"unchanged"));
    EXPECT_TRUE(kotest::vizorraCalls().empty()) << "nothing reaches the library";

    // Held by pointer so that the test can destroy this host while the computation lives on.
    auto first = std::make_unique<kotest::ScriptedServiceHost>();
    first->setBodyOverrideFolder(L"/first/");
    kotest::setMerrowServiceHost(first.get());
    // View 5 was not added and /first/ was not created; neither keeps the text from being made.
    ASSERT_TRUE(computation->getCutBodiesJson(5, text));
    EXPECT_NE(text.toUtf8().find("\"sabDir\":\"/first/\""), std::string::npos);

    // The registered pointer dangles from here until useHost() replaces it, so no computation call
    // may come between. A computation that had kept the first host would now use a destroyed
    // object.
    first.reset();
    host.setBodyOverrideFolder(L"/second/");
    useHost();
    ASSERT_TRUE(computation->getCutBodiesJson(5, text));
    EXPECT_NE(text.toUtf8().find("\"sabDir\":\"/second/\""), std::string::npos);

    kotest::setMerrowServiceHost(nullptr);
    text = L"unchanged";
    EXPECT_FALSE(computation->getCutBodiesJson(5, text));
    EXPECT_EQ(text, KoString(L"unchanged"));
    using Call = kotest::ScriptedServiceHost::Call;
    // Only the middle request reached this host, and it asked for the folder once.
    EXPECT_EQ(host.calls(), (std::vector<Call>{{"bodyOverrideFolder", ""}}));
}

TEST_F(BodyOverrideTextTest, DumpAndComputeForwardToTheLibrary) {
    const std::string dump = file("dump.qvi");
    // View 9 is not in the library yet, so both operations answer false.
    EXPECT_FALSE(computation->dumpViewBodyOverrides(9, KoString::fromUtf8(dump)));
    EXPECT_FALSE(computation->computeViewBodyOverrides(9));

    kotest::addVizorraView(*library, 9, 0, kobk::ViewData());
    kotest::setVizorraBodyOverrides(*library, 9, {{{2, 1}, {{"p.sab", translation(0, 0, 4)}}}});
    EXPECT_TRUE(computation->computeViewBodyOverrides(9));
    ASSERT_TRUE(computation->dumpViewBodyOverrides(9, KoString::fromUtf8(dump)));
    // Both dumps are recorded, the refused one too. The closing true is an argument and not the
    // result, since the first call returned false; the dump made for the JSON text passes false
    // there.
    EXPECT_EQ(callsOf("dumpViewBodyOverrides"),
              (std::vector<std::string>{"9, \"" + dump + "\", true", "9, \"" + dump + "\", true"}));
    // The file name carries its length, 5 for "p.sab", and the matrix follows row by row, which
    // makes the z offset 4 the twelfth number.
    EXPECT_EQ(contentsOf(dump), "vizorra-body-overrides 1 9\n"
                                "2,1 5:p.sab 1 0 0 0 0 1 0 0 0 0 1 4 0 0 0 1\n");
}

TEST_F(BodyOverrideTextTest, ExcludedCutBodiesOfAnInfoReachTheLibrary) {
    const KoDbObjectId view = testviews::make(&db, KoDbViewRep::kMerrow);
    const std::uint64_t key = view.handle().value();
    kotest::addVizorraView(*library, key, 0, kobk::ViewData());
    KoDbViewRepInfo info;
    info.setViewRepId(view);
    info.setExcludedCutBodies({{7, 1}, {7}});
    // A null info is ignored and makes no library call.
    computation->setExcludedCutBodies(nullptr);
    EXPECT_TRUE(kotest::vizorraCalls().empty());
    computation->setExcludedCutBodies(&info);
    // The view rep's handle value serves as the library's key, and the set arrives sorted, with
    // the prefix [7] ahead of [7,1].
    EXPECT_EQ(callsOf("setExcludedCutBodies"),
              std::vector<std::string>{std::to_string(key) + ", [[7],[7,1]]"});
    // Reading the set back shows that the library holds it, beyond having been called.
    VZR::OccPathSet held;
    VZR::WStr sourceId;
    ASSERT_TRUE(library->getExcludedCutBodies(key, held, sourceId));
    EXPECT_EQ(held, (VZR::OccPathSet{{7}, {7, 1}}));
}

} // namespace
