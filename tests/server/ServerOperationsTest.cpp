// Every server operation against the stand-in server, in one working session:
// the server's call log shows the arguments as they arrived, and the outputs
// show the replies as the server wrote them.

#include "OperationsFixture.h"

#include "requests/kobk/ThreadInfo.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"

#include <memory>

namespace {

// One call of the session with what it must leave behind. The table is built in full before the
// loop runs a step, so call is a finished string that can't depend on an output, while run and
// check are closures that see the shared variables as earlier steps left them.
struct Step {
    const char* name;
    // Holds dm or app, a number and then the arguments in order. A true flag appears as -1 and a
    // false one as 0, texts are quoted, and records appear as hex. Output parameters are part of
    // the line too, as a start value or as empty or null.
    std::string call; // the server's log line
    std::function<HRESULT()> run;
    // S_OK except for setBrkActiveProject, which is refused with E_INVALIDARG because a document
    // is open.
    HRESULT result = S_OK;
    // Does nothing by default, so the loop can call it without a test; an empty std::function
    // would throw when called.
    std::function<void()> check = [] {};
};

class ServerOperationsTest : public OperationsFixture {};

// The steps run as one story and can't be reordered freely: ids in the expected lines are literals
// that rely on the order of creation. Document 1 and sheet 1 come first, then views 1 (base), 2
// (projected), 3 (section), 4 (detail) and 5 (copy). View 4 is deleted before the copy is made,
// and its number isn't given out again.
TEST_F(ServerOperationsTest, EveryOperationReachesTheServerAndReadsItsReply) {
    connect();
    const std::wstring drawing = inInstall("drawing.kbdr");
    const std::wstring renamed = inInstall("renamed.kbdr");
    const std::wstring bracket = model("lbracket.kmodel");
    // A factory model with members, beside the examples.
    const std::wstring factory = inInstall("factory.kmodel");
    {
        std::ifstream source(mModels / "block.kmodel");
        std::string text((std::istreambuf_iterator<char>(source)), {});
        // Replaces the nine characters of "kind part" with the same line followed by two member
        // lines, Short being the active one. If the source lacked that text, find would give npos
        // and replace would throw. getViewSourceDocInfo and getMemberFile later depend on these
        // members.
        text.replace(text.find("kind part"), 9,
                     "kind part\nmember \"Short\" active\nmember \"Long\"");
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // out and closed before a step names it to the server.
        std::ofstream(mInstall / "factory.kmodel") << text;
    }

    // The variants below are copies that differ from it in one field. getDrawingViewDataById
    // compares the server's answer with this record, which works because it runs before editView
    // sends the scaled copy.
    const kobk::ViewData base = bracketView();
    kobk::ViewData scaled = base;
    scaled.scale = 2.0;
    kobk::ViewData section = base;
    section.viewType = kobk::ViewEnums::kSectionView;
    kobk::ViewData detail = base;
    detail.viewType = kobk::ViewEnums::kDetailView;
    const KoGePoint3d placed(250, 100, 0);
    const KoGePoint2d moved(260, 110);
    const KoGePoint3d centre(270, 120, 0);
    const KoGePoint3d cameraTarget(30, 20, 20);
    const kobk::PointList boundary{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    // One segment serves the sketch, the curve list and the curved edge, which hold its address.
    // It has to outlive the steps, and as a local declared before them it does.
    KoGeLineSeg3d segment({0, 0, 0}, {10, 0, 0});
    const kobk::ViewSketchGeometries sketch{{&segment}, {7}, {8, 9}};
    kobk::DVO::EdgeInfo edge;
    edge.edgeId = 18; // the bracket's hole rim
    kobk::DVO::ThreadInfo thread;
    thread.value = 3;
    kobk::DVO::EdgeInfo threaded = edge;
    // Just the address is stored, so thread must stay alive until getThreadFeatureData has run.
    threaded.threadInfo = &thread;
    kobk::DVO::EdgeInfo curved = edge;
    curved.curve = &segment;
    // Used in two directions: dumpViewBodyOverrides sends it, and getBrkQSKVersion must answer
    // with an equal value.
    const kobk::QSKVersion bodyVersion{218, 0};
    // This and the next helpers encode a value with the kobk record writers and turn the bytes
    // into the hex form used in the log, so an expected line states the record byte for byte.
    auto view = [](const kobk::ViewData& d) {
        return hex([&](kobk::ByteCursor& c) { kobk::writeViewData(c, d); });
    };
    auto ids = [](const kobk::IdList& l) {
        return hex([&](kobk::ByteCursor& c) { kobk::writeIdList(c, l); });
    };
    auto point = [](const KoGePoint3d& p) {
        return hex([&](kobk::ByteCursor& c) { kobk::writePoint(c, p); });
    };
    auto edgeRecord = [](const kobk::DVO::EdgeInfo& e) {
        return hex([&](kobk::ByteCursor& c) { kobk::writeEdgeInfo(c, e); });
    };

    // Outputs, start values chosen so that a write shows.
    std::uint32_t doc = 0, sheet = 0, count = 99, sketchId = 0, setting = 0, reopened = 0,
                  transaction = 0, openDocuments = 0;
    std::uint64_t baseView = 0, projected = 0, sectionView = 0, detailView = 0, copied = 0,
                  sent = 0, edgeValue = 0;
    std::int32_t constraint = 0, version = 0;
    // Shared by many steps, and it doesn't travel like the integers: isVornDWG leaves it true, yet
    // the isViewDirty line after it must end in 0. Some steps clear it first so that an older true
    // can't pass for the answer.
    bool flag = false;
    double scale = 0.0;
    kobk::ViewData read;
    KoGePoint3d minimum, maximum, eye, target;
    KoGeVector3d up;
    KoGePoint2d centre2d;
    // text still holds an earlier answer when it is handed in again, but getDrawingDocName must
    // log an empty string for it. message starts with words of its own to show whether the call
    // touches it.
    KoString text, message(L"unchanged");
    kobk::KoDbModelRepInfos reps;
    kobk::ViewSourceDocInfo source;
    KoArray<KoString> names;
    kobk::IdList views;
    std::vector<std::int32_t> edgeIds;
    kobk::ViewEnums::EViewStyle style{0};
    kobk::ViewEnums::EConstraintStatus status{0};
    std::vector<kobk::DrawingReference> references;
    kobk::QSKVersion qsk;
    GUID guid{};
    kobk::HoleFeatureData hole;
    kobk::ThreadFeatureData threadData;
    CStringArray projects;
    KoArray<CString> expModels;
    KoString fullName(L"design");
    KoGeCurve3d* curve = nullptr;
    KoHiddenLineBlock block;
    // Reads the block that came with the call just made and checks that it belongs to the given
    // view and has curves. ASSERT_TRUE in a lambda leaves just the lambda, so a missing block is
    // reported and the steps go on.
    auto blockOf = [&](std::uint64_t key) {
        ASSERT_TRUE(readBlock(block));
        EXPECT_EQ(block.viewKey, key);
        EXPECT_FALSE(block.curves.empty());
    };
    BrkDrawingManagerCOM& c = mClient;

    const std::vector<Step> steps{
        {"addNewDrawingDocument", "dm 84 " + quoted(drawing) + " 0 0",
         [&] { return c.addNewDrawingDocument(KoString(drawing), false, &doc, nullptr); }, S_OK,
         [&] { EXPECT_EQ(doc, 1u); }},
        {"createSheet", "dm 76 1 \"Layout1\" -1 0",
         [&] { return c.createSheet(1, KoString(L"Layout1"), true, &sheet, nullptr); }, S_OK,
         [&] { EXPECT_EQ(sheet, 1u); }},
        {"addBaseView", "dm 9 1 1 " + view(base) + " 0",
         [&] { return c.addBaseView(1, 1, base, &baseView, nullptr); }, S_OK,
         [&] {
             EXPECT_EQ(baseView, 1u);
             blockOf(1);
         }},
        {"getDrawingViewDataById", "dm 10 1 1 -1 empty",
         [&] { return c.getDrawingViewDataById(1, 1, true, read, nullptr); }, S_OK,
         [&] { EXPECT_EQ(read, base); }},
        {"getActiveSheetId", "dm 74 1 1", [&] { return c.getActiveSheetId(1, &sheet, nullptr); },
         S_OK, [&] { EXPECT_EQ(sheet, 1u); }},
        {"setVornDWG", "dm 7 1 -1", [&] { return c.setVornDWG(1, true, nullptr); }},
        {"isVornDWG", "dm 8 1 0", [&] { return c.isVornDWG(1, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag); }},
        {"editView", "dm 11 1 1 " + view(scaled),
         [&] { return c.editView(1, 1, scaled, nullptr); }},
        {"isViewDirty", "dm 18 1 1 0", [&] { return c.isViewDirty(1, 1, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag) << "an edited view waits for its update"; }},
        {"updateView", "dm 13 1 " + ids({1}), [&] { return c.updateView(1, {1}, nullptr); }, S_OK,
         [&] {
             blockOf(1);
             // editView alone left the view dirty, as the step before this one checks; the new
             // scale is expected in the block once updateView has run.
             EXPECT_EQ(block.scale, 2.0);
         }},
        {"setViewDirty", "dm 19 1 1 -1", [&] { return c.setViewDirty(1, 1, true, nullptr); }},
        {"isDrawingViewResolved", "dm 21 1 1 0",
         [&] { return c.isDrawingViewResolved(1, 1, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag); }},
        {"addProjectedView", "dm 12 1 1 1 " + point(placed) + " 0",
         [&] { return c.addProjectedView(1, 1, 1, placed, &projected, nullptr); }, S_OK,
         [&] {
             EXPECT_EQ(projected, 2u);
             blockOf(2);
         }},
        {"moveView", "dm 14 1 2 " + hex([&](kobk::ByteCursor& b) { kobk::writePoint2d(b, moved); }),
         [&] { return c.moveView(1, 2, &moved, nullptr); }},
        {"getViewCenterPoint", "dm 91 1 2 empty",
         [&] { return c.getViewCenterPoint(1, 2, &centre2d, nullptr); }, S_OK,
         [&] { EXPECT_EQ(centre2d, moved); }},
        {"setViewCenterPoint", "dm 88 1 2 " + point(centre),
         [&] { return c.setViewCenterPoint(1, 2, centre, nullptr); }},
        {"createViewAlignment", "dm 17 1 2 1 -1",
         [&] { return c.createViewAlignment(1, 2, 1, true, nullptr); }},
        {"breakViewAlignment", "dm 16 1 2", [&] { return c.breakViewAlignment(1, 2, nullptr); }},
        {"rotateView", "dm 15 1 2 0.5", [&] { return c.rotateView(1, 2, 0.5, nullptr); }, S_OK,
         [&] { blockOf(2); }},
        {"getDocumentItemFlag", "dm 20 1 2 0",
         [&] { return c.getDocumentItemFlag(1, 2, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag); }},
        {"createViewShadedImage",
         "dm 23 1 1 255 96 " + quoted(inInstall("shade.kimg")) + " empty \"\"",
         [&] {
             return c.createViewShadedImage(1, 1, 255, 96, KoString(inInstall("shade.kimg")),
                                            &minimum, &maximum, &message, nullptr);
         },
         S_OK,
         [&] {
             EXPECT_LT(minimum.x, maximum.x);
             // The message argument is logged as empty text, and after a successful call the
             // caller's string must still hold what it held before.
             EXPECT_EQ(message.str(), L"unchanged");
             EXPECT_TRUE(std::filesystem::exists(mInstall / "shade.kimg"));
         }},
        {"setModelSpaceDirty", "dm 24 1 -1",
         [&] { return c.setModelSpaceDirty(1, true, nullptr); }},
        {"loadDWGBody", "dm 25 1 " + quoted(bracket),
         [&] { return c.loadDWGBody(1, KoString(bracket), nullptr); }},
        {"isDWGBodyLoaded", "dm 26 1 0", [&] { return c.isDWGBodyLoaded(1, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag); }},
        {"getUnresolvedFilesCount", "dm 27 1 99",
         [&] { return c.getUnresolvedFilesCount(1, &count, nullptr); }, S_OK,
         [&] { EXPECT_EQ(count, 0u); }},
        {"getModelRepInfos", "dm 28 " + quoted(bracket) + " empty",
         [&] { return c.getModelRepInfos(KoString(bracket), reps, nullptr); }, S_OK,
         [&] {
             EXPECT_EQ(reps.designViews, (std::vector<std::wstring>{L"Master", L"Top"}));
             EXPECT_EQ(reps.activeLevelOfDetail, L"Master");
         }},
        {"getOutOfDateReferences", "dm 29 1 empty null",
         [&] {
             // Puts an entry in so that emptying shows; a list that began empty would pass even if
             // the call ignored it. getFilesEnumerator below has the opposite rule and appends.
             names.append(KoString(L"stale"));
             return c.getOutOfDateReferences(1, {}, names, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(names.isEmpty()) << "emptied, and nothing changed since"; }},
        {"getViewSourceDocInfo", "dm 30 " + quoted(factory) + " empty",
         [&] { return c.getViewSourceDocInfo(KoString(factory), source, nullptr); }, S_OK,
         [&] {
             // Both members come from the lines put into factory.kmodel above, in file order, and
             // the default is the one marked active.
             EXPECT_EQ(source.sourceFlags, kobk::ViewSourceDocInfo::kPart);
             EXPECT_EQ(source.members, (std::vector<std::wstring>{L"Short", L"Long"}));
             EXPECT_EQ(source.defaultMember, L"Short");
         }},
        {"getModelBBox", "dm 31 1 1 empty",
         [&] { return c.getModelBBox(1, 1, &minimum, &maximum, nullptr); }, S_OK,
         [&] {
             // minimum and maximum still hold the shaded image's values before this call, so both
             // corners must be overwritten for the checks to pass.
             EXPECT_EQ(minimum, KoGePoint3d(0, 0, 0));
             EXPECT_EQ(maximum, KoGePoint3d(60, 40, 50));
         }},
        {"setShadedViewOption", "dm 32 255 96",
         [&] { return c.setShadedViewOption(255, 96, nullptr); }},
        {"setViewCameraInfo", "dm 33 1 1 1 " + point(cameraTarget) + " empty",
         [&] { return c.setViewCameraInfo(1, 1, 1, cameraTarget, &eye, &target, &up, nullptr); },
         S_OK,
         [&] {
             // The target (30, 20, 20) is kept and the eye stands 10 further along z with the same
             // x and y, so the view looks straight down; up is then the y axis.
             EXPECT_EQ(eye, KoGePoint3d(30, 20, 30)) << "seen from the top";
             EXPECT_EQ(target, cameraTarget);
             EXPECT_EQ(up, KoGeVector3d(0, 1, 0));
         }},
        {"getMemberFile", "dm 34 " + quoted(factory) + " \"Short\" \"\" \"\"",
         [&] {
             // The member's file name is the factory's with the member put before the extension:
             // factory.kmodel and Short give factory.Short.kmodel in the same folder.
             return c.getMemberFile(KoString(factory), KoString(L"Short"), KoString(), &text,
                                    nullptr);
         },
         S_OK, [&] { EXPECT_EQ(text.str(), inInstall("factory.Short.kmodel")); }},
        {"disableGlobalStyles", "dm 35 -1", [&] { return c.disableGlobalStyles(true, nullptr); }},
        {"addSelSet", "dm 37 1 1 " + ids({1}), [&] { return c.addSelSet(1, 1, {1}, nullptr); }},
        {"updateSelSet", "dm 38 1 1 " + ids({1, 2}),
         [&] {
             return c.updateSelSet(1, 1, {1, 2}, nullptr);
         }},
        {"deleteSelSet", "dm 39 1 1", [&] { return c.deleteSelSet(1, 1, nullptr); }},
        {"createViewSketch", "dm 40 1 1 " + hex([&](kobk::ByteCursor& b) {
                                 kobk::writeViewSketchGeometries(b, sketch);
                             }) + " 0",
         [&] { return c.createViewSketch(1, 1, sketch, &sketchId, nullptr); }, S_OK,
         [&] { EXPECT_EQ(sketchId, 1u); }},
        {"editViewSketch", "dm 41 1 1 " + hex([&](kobk::ByteCursor& b) {
                               kobk::writeViewSketchGeometries(b, sketch);
                           }) + " -1",
         [&] { return c.editViewSketch(1, 1, sketch, true, nullptr); }},
        {"isValidSketchForSectionView",
         "dm 42 " + hex([&](kobk::ByteCursor& b) { kobk::writeCurveList(b, {&segment}); }) + " 0",
         [&] {
             KoArray<KoGeCurve3d*> curves;
             curves.append(&segment);
             // Earlier steps left flag true, so without this reset a reply that was not read would
             // go unnoticed.
             flag = false;
             return c.isValidSketchForSectionView(curves, &flag, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(flag); }},
        {"changeSectionParticipation", "dm 43 1 1 " + ids({1}) + " 1 -1",
         [&] { return c.changeSectionParticipation(1, 1, {1}, 1, true, nullptr); }},
        {"addSectionView", "dm 44 1 1 1 " + view(section) + " -1 0",
         [&] { return c.addSectionView(1, 1, 1, section, true, &sectionView, nullptr); }, S_OK,
         [&] {
             EXPECT_EQ(sectionView, 3u);
             blockOf(3);
         }},
        {"editSectionView", "dm 45 1 3 " + view(section),
         [&] { return c.editSectionView(1, 3, section, nullptr); }},
        {"setDrawingManualUpdate", "dm 46 1 -1",
         [&] { return c.setDrawingManualUpdate(1, true, nullptr); }},
        {"isDrawingManualUpdate", "dm 47 1 0",
         [&] {
             flag = false;
             return c.isDrawingManualUpdate(1, &flag, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(flag); }},
        {"activateSheet", "dm 48 1 1 " + ids({1}),
         [&] { return c.activateSheet(1, 1, {1}, nullptr); }, S_OK, [&] { blockOf(1); }},
        {"isViewBodyStateDirty", "dm 49 1 1 0",
         [&] { return c.isViewBodyStateDirty(1, 1, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag); }},
        {"computeViewBodyOverrides", "dm 50 1 1",
         [&] { return c.computeViewBodyOverrides(1, 1, nullptr); }},
        {"dumpViewBodyOverrides",
         "dm 51 1 1 " + quoted(inInstall("bodies.kmodel")) + " " +
             hex([&](kobk::ByteCursor& b) { kobk::writeQSKVersion(b, bodyVersion); }),
         [&] {
             return c.dumpViewBodyOverrides(1, 1, KoString(inInstall("bodies.kmodel")),
                                            &bodyVersion, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(std::filesystem::exists(mInstall / "bodies.kmodel")); }},
        {"getBrkQSKVersion", "dm 52 empty", [&] { return c.getBrkQSKVersion(qsk, nullptr); }, S_OK,
         [&] { EXPECT_EQ(qsk, bodyVersion); }},
        {"getBodyRevisionGuid", "dm 53 1 1 7 4 empty",
         [&] { return c.getBodyRevisionGuid(1, 1, 7, 4, &guid, nullptr); }, S_OK,
         [&] {
             // The call passes 7 and 4, and both must come back in the first two fields of the
             // GUID.
             EXPECT_EQ(guid.Data1, 7u) << "the bracket's body";
             EXPECT_EQ(guid.Data2, 4u);
         }},
        {"addCurveConstraint", "dm 54 1 1 7 " + edgeRecord(curved) + " 0",
         [&] { return c.addCurveConstraint(1, 1, 7, curved, &constraint, nullptr); }, S_OK,
         [&] { EXPECT_EQ(constraint, 1); }},
        {"getCurve", "dm 55 1 1 1 empty", [&] { return c.getCurve(1, 1, 1, &curve, nullptr); },
         S_OK,
         [&] {
             // The caller owns the curve that getCurve hands out, so it goes into a unique_ptr at
             // once and is freed even when an assertion below leaves the lambda.
             std::unique_ptr<KoGeCurve3d> owned(curve);
             ASSERT_TRUE(owned);
             // The cast is unchecked and relies on the constraint having been made from curved,
             // whose curve is the segment from (0, 0, 0) to (10, 0, 0).
             EXPECT_EQ(static_cast<KoGeLineSeg3d&>(*owned).endPoint(), KoGePoint3d(10, 0, 0));
         }},
        {"getEdgeIds", "dm 57 1 1 1 empty",
         [&] { return c.getEdgeIds(1, 1, 1, &edgeValue, edgeIds, nullptr); }, S_OK,
         [&] {
             // These are the 7 and the edge 18 given to addCurveConstraint. The constraint must
             // still exist, so removeCurveConstraint comes after the steps that read it.
             EXPECT_EQ(edgeValue, 7u);
             EXPECT_EQ(edgeIds, std::vector<std::int32_t>{18});
         }},
        {"getCurveConstraintStatus", "dm 63 1 1 1 empty",
         [&] { return c.getCurveConstraintStatus(1, 1, 1, &status, nullptr); }, S_OK,
         [&] { EXPECT_EQ(status, 1u); }},
        {"removeCurveConstraint", "dm 56 1 1 1",
         [&] { return c.removeCurveConstraint(1, 1, 1, nullptr); }},
        {"addDetailView", "dm 58 1 1 " + view(detail) + " " + hex([&](kobk::ByteCursor& b) {
                              kobk::writePointList(b, boundary);
                          }) + " 0",
         [&] { return c.addDetailView(1, 1, detail, boundary, &detailView, nullptr); }, S_OK,
         [&] {
             EXPECT_EQ(detailView, 4u);
             blockOf(4);
         }},
        {"editDetailView", "dm 59 1 4 " + view(detail),
         [&] { return c.editDetailView(1, 4, detail, nullptr); }},
        {"editDetailViewBoundary", "dm 60 1 4 " + hex([&](kobk::ByteCursor& b) {
                                       kobk::writePointList(b, boundary);
                                   }) + " 2 0",
         [&] { return c.editDetailViewBoundary(1, 4, &boundary, 2, false, nullptr); }},
        {"updateConfigurations", "dm 61 1", [&] { return c.updateConfigurations(1, nullptr); }},
        {"setBodyHiddenLines", "dm 62 1 1 " + ids({1}) + " -1 0 empty",
         [&] { return c.setBodyHiddenLines(1, 1, {1}, true, false, style, nullptr); }, S_OK,
         [&] { EXPECT_EQ(style, 2u); }},
        {"getViewStandardSetting", "dm 64 1 empty",
         [&] { return c.getViewStandardSetting(1, &setting, nullptr); }, S_OK,
         [&] { EXPECT_EQ(setting, (1u << 3) | (1u << 4)) << "current, manual update"; }},
        {"setViewStandardSetting", "dm 65 1 bytes:08000000",
         [&] { return c.setViewStandardSetting(1, 8, nullptr); }},
        {"setFaceId", "dm 66 1 1 3 4", [&] { return c.setFaceId(1, 1, 3, 4, nullptr); }},
        {"reverseSectionViewCutter", "dm 67 1 3 empty",
         [&] {
             flag = false;
             return c.reverseSectionViewCutter(1, 3, &flag, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(flag); }},
        {"getDrawingReferences", "dm 68 1 empty empty",
         [&] { return c.getDrawingReferences(1, {}, references, nullptr); }, S_OK,
         [&] {
             // The base, projected, section and detail views were made from one model, so it is
             // listed once and not once per view. The assertion guards the index below.
             ASSERT_EQ(references.size(), 1u);
             EXPECT_EQ(references[0].resolvedPath, bracket);
         }},
        {"setDocumentDirty", "dm 70 1 0", [&] { return c.setDocumentDirty(1, false, nullptr); }},
        {"fixupBodyOccInfo", "dm 71 1 \"occurrences\"",
         [&] { return c.fixupBodyOccInfo(1, KoString(L"occurrences"), nullptr); }},
        {"sendIdAndPoint", "dm 72 1 9 bytes:0900000000000000 " + point(placed) + " 0",
         [&] { return c.sendIdAndPoint(1, 9, 5, &placed, &sent, nullptr); }, S_OK,
         [&] { EXPECT_EQ(sent, 9u); }},
        {"deleteView", "dm 77 1 4", [&] { return c.deleteView(1, 4, nullptr); }},
        {"copyView", "dm 78 1 1 2 0", [&] { return c.copyView(1, 1, 2, &copied, nullptr); }, S_OK,
         [&] { EXPECT_EQ(copied, 5u); }},
        {"getDrawingDocName", "dm 79 1 \"\"",
         [&] { return c.getDrawingDocName(1, &text, nullptr); }, S_OK,
         [&] { EXPECT_EQ(text.str(), drawing); }},
        {"setDrawingDocName", "dm 80 1 " + quoted(renamed),
         [&] { return c.setDrawingDocName(1, KoString(renamed), nullptr); }},
        {"saveDrawingDoc", "dm 83 1", [&] { return c.saveDrawingDoc(1, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(std::filesystem::exists(mInstall / "renamed.kbdr")); }},
        {"openCachedDrawingDoc", "dm 36 " + quoted(renamed) + " -1 0",
         [&] { return c.openCachedDrawingDoc(KoString(renamed), true, &reopened, nullptr); }, S_OK,
         [&] { EXPECT_EQ(reopened, 2u); }},
        {"getDrawingViews of the reopened document", "dm 92 2 1 empty",
         [&] { return c.getDrawingViews(2, 1, views, nullptr); }, S_OK,
         [&] {
             // Document 2 was read from the file saved under the new name. View 4 is missing
             // because it was deleted before the save, while the copy, view 5, is there.
             EXPECT_EQ(views, (kobk::IdList{1, 2, 3, 5})) << "the saved document";
         }},
        {"closeDrawingDoc", "dm 82 2 0", [&] { return c.closeDrawingDoc(2, false, nullptr); }},
        {"getDrawingDocVersion", "dm 85 1 0",
         [&] { return c.getDrawingDocVersion(1, &version, nullptr); }, S_OK,
         [&] { EXPECT_EQ(version, 18); }},
        {"getDrawingDocDatabaseRevisionId", "dm 75 1 \"\"",
         [&] { return c.getDrawingDocDatabaseRevisionId(1, &text, nullptr); }, S_OK,
         [&] { EXPECT_EQ(text.str().rfind(L"rev-1-", 0), 0u); }},
        {"getFilesEnumerator", "dm 86 1 null",
         [&] {
             // The list is set to one known entry, so the expected length of 2 is that entry plus
             // the one model file.
             names.removeAll();
             names.append(KoString(L"kept"));
             return c.getFilesEnumerator(1, names, nullptr);
         },
         S_OK,
         [&] {
             ASSERT_EQ(names.length(), 2);
             EXPECT_EQ(names[0].str(), L"kept") << "appended after what the list held";
             EXPECT_EQ(names[1].str(), bracket);
         }},
        {"getSheetName", "dm 90 1 1 \"\"", [&] { return c.getSheetName(1, 1, &text, nullptr); },
         S_OK, [&] { EXPECT_EQ(text.str(), L"Layout1"); }},
        {"getViewName", "dm 89 1 1 \"\"", [&] { return c.getViewName(1, 1, &text, nullptr); }, S_OK,
         [&] { EXPECT_EQ(text.str(), L"VIEW1"); }},
        {"getHoleFeatureData", "dm 81 1 1 0 " + edgeRecord(edge) + " empty",
         [&] { return c.getHoleFeatureData(1, 1, 0, edge, hole, nullptr); }, S_OK,
         [&] { EXPECT_DOUBLE_EQ(hole.diameter, 12.0); }},
        {"getThreadFeatureData", "dm 93 1 1 0 " + edgeRecord(threaded) + " empty",
         [&] { return c.getThreadFeatureData(1, 1, 0, threaded, threadData, nullptr); }, S_OK,
         [&] { EXPECT_DOUBLE_EQ(threadData.majorDiameterMax, 12.0); }},
        {"startTransaction", "dm 94 1 \"Move\" 0",
         [&] { return c.startTransaction(1, KoString(L"Move"), &transaction, nullptr); }, S_OK,
         [&] { EXPECT_EQ(transaction, 1u); }},
        {"moveView inside it",
         "dm 14 1 1 " + hex([&](kobk::ByteCursor& b) { kobk::writePoint2d(b, moved); }),
         [&] { return c.moveView(1, 1, &moved, nullptr); }},
        {"endTransaction", "dm 96 1 1", [&] { return c.endTransaction(1, 1, nullptr); }},
        {"startTransaction again", "dm 94 1 \"Dirty\" 1",
         [&] { return c.startTransaction(1, KoString(L"Dirty"), &transaction, nullptr); }},
        {"endTransaction again", "dm 96 1 2", [&] { return c.endTransaction(1, 2, nullptr); }},
        {"mergePreviousTransaction", "dm 100 1 2",
         [&] { return c.mergePreviousTransaction(1, 2, nullptr); }},
        {"startTransaction to abort", "dm 94 1 \"Aborted\" 2",
         [&] { return c.startTransaction(1, KoString(L"Aborted"), &transaction, nullptr); }},
        {"abortTransaction", "dm 95 1 3", [&] { return c.abortTransaction(1, 3, nullptr); }},
        {"processUndoRedo undoes the merged transactions", "dm 109 -1",
         [&] { return c.processUndoRedo(true, nullptr); }, S_OK,
         [&] {
             // The Move and Dirty transactions were merged and the third was aborted, so one undo
             // must take the centre from (260, 110) back to (100, 100). This extra call adds its
             // own log line, which does no harm because the loop compares the log before check
             // runs.
             ASSERT_EQ(c.getViewCenterPoint(1, 1, &centre2d, nullptr), S_OK);
             EXPECT_EQ(centre2d, KoGePoint2d(100, 100));
         }},
        {"processUndoRedo redoes", "dm 109 0", [&] { return c.processUndoRedo(false, nullptr); },
         S_OK,
         [&] {
             // One redo must bring the centre back to (260, 110). clearAllTransactions comes next,
             // so undo and redo have to be tested before it.
             ASSERT_EQ(c.getViewCenterPoint(1, 1, &centre2d, nullptr), S_OK);
             EXPECT_EQ(centre2d, moved);
         }},
        {"clearAllTransactions", "dm 110", [&] { return c.clearAllTransactions(nullptr); }},
        {"getActiveBrkProject", "dm 97 empty",
         [&] {
             // Starts as true because the right answer is false; with a start of false an
             // unwritten flag would pass.
             flag = true;
             return c.getActiveBrkProject(&text, &flag, nullptr);
         },
         S_OK,
         [&] {
             EXPECT_EQ(text.str(), L"Default");
             EXPECT_FALSE(flag) << "a document is open";
         }},
        {"getFullDocumentName", "dm 98 " + quoted(bracket) + " \"Top\" \"design\"",
         [&] {
             // fullName is read as well as written: it goes in as "design" and must come back as
             // the model's path followed by <design:Top>.
             return c.getFullDocumentName(KoString(bracket), KoString(L"Top"), fullName, nullptr);
         },
         S_OK, [&] { EXPECT_EQ(fullName.str(), bracket + L"<design:Top>"); }},
        {"refreshAllDocuments", "dm 99", [&] { return c.refreshAllDocuments(nullptr); }},
        {"setServerMode", "dm 102 -1", [&] { return c.setServerMode(true, nullptr); }},
        {"getServerMode", "dm 101 0",
         [&] {
             flag = false;
             return c.getServerMode(&flag, nullptr);
         },
         S_OK, [&] { EXPECT_TRUE(flag); }},
        {"getProjectText", "dm 103 \"\"", [&] { return c.getProjectText(&text, nullptr); }, S_OK,
         [&] { EXPECT_NE(text.str().find(L"Name=Default"), std::wstring::npos); }},
        {"getBrkProjectFolder", "dm 104 \"\"",
         [&] { return c.getBrkProjectFolder(&text, nullptr); }, S_OK,
         [&] { EXPECT_EQ(text.str(), inInstall("Projects/")); }},
        {"setBrkActiveProject while a document is open", "dm 105 \"Sample\"",
         [&] { return c.setBrkActiveProject(KoString(L"Sample"), nullptr); }, E_INVALIDARG},
        {"getBrkActiveProjectFullName", "dm 106 \"\"",
         [&] { return c.getBrkActiveProjectFullName(&text, nullptr); }, S_OK,
         [&] { EXPECT_EQ(text.str(), inInstall("Projects/Default.kproj")); }},
        {"canChangeBrkActiveProject", "dm 107 0",
         [&] { return c.canChangeBrkActiveProject(&openDocuments, nullptr); }, S_OK,
         [&] { EXPECT_EQ(openDocuments, 1u); }},
        {"getBrkProjectFullNameCollection", "dm 108 null",
         [&] { return c.getBrkProjectFullNameCollection(projects, nullptr); }, S_OK,
         [&] {
             // Guards GetAt(1). The list holds Sample although the attempt to make it active was
             // refused, so it covers the available projects and not just the active one.
             ASSERT_EQ(projects.GetSize(), 2);
             EXPECT_EQ(projects.GetAt(1).wide(), inInstall("Projects/Sample.kproj"));
         }},
        {"isViewScaleFromBase", "dm 112 1 2 0",
         [&] { return c.isViewScaleFromBase(1, 2, &flag, nullptr); }, S_OK,
         [&] { EXPECT_TRUE(flag) << "a projected view inherits its scale"; }},
        {"getViewScale", "dm 113 1 1 0", [&] { return c.getViewScale(1, 1, &scale, nullptr); },
         S_OK, [&] { EXPECT_EQ(scale, 2.0); }},
        {"getServerInstallFolder", "app 8 \"\"", [&] { return c.getServerInstallFolder(&text); },
         S_OK, [&] { EXPECT_EQ(text.str(), inInstall("")); }},
        {"getExpModelList", "app 12 " + quoted(win::fromUtf8(mModels.string())) + " empty",
         [&] { return c.getExpModelList(KoString(win::fromUtf8(mModels.string())), expModels); },
         S_OK,
         [&] {
             // The model files of ours and the bare STEP model beside them.
             ASSERT_EQ(expModels.length(), 4);
             EXPECT_EQ(expModels[1].wide(), L"block.kmodel");
             EXPECT_EQ(expModels[2].wide(), L"flange.step");
         }},
        {"getBrkProjectCollection", "app 13 null",
         [&] {
             IUnknown* collection = nullptr;
             const HRESULT hr = c.getBrkProjectCollection(&collection);
             // EXPECT_NE and not ASSERT_NE, because the fatal form returns without a value and
             // can't be used in a lambda that returns an HRESULT.
             EXPECT_NE(collection, nullptr);
             // The interface comes back with a reference that the caller must release. hr was
             // taken beforehand so that the step still returns the result of the call.
             if (collection)
                 collection->Release();
             return hr;
         }},
        {"launchServerApplication", "app 10",
         [&] { return static_cast<HRESULT>(c.launchServerApplication()); }},
    };

    // The order inside the loop matters: the log is compared right after run, because check may
    // call the server again and add lines. EXPECT_EQ lets the table run on after a failure, though
    // later steps may then fail as a result, so the first failing name is the one to look at.
    for (const Step& step : steps) {
        // Puts the step's name on failures reported inside it, including those from check, where
        // the source line alone wouldn't tell which step blockOf was called for.
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run(), step.result);
        EXPECT_EQ(lastCall(), step.call);
        step.check();
    }

    // The one operation that sends nothing.
    const std::size_t logged = kotest::serverCallLog().size();
    // lastCall would still show the step before, so silence is proved by the length of the log
    // staying the same.
    EXPECT_EQ(c.unsupportedOperation(nullptr), E_FAIL);
    EXPECT_EQ(kotest::serverCallLog().size(), logged);
    // One step was refused with E_INVALIDARG and the last call failed with E_FAIL, and neither may
    // leave an error record.
    EXPECT_TRUE(errors().empty());
}

} // namespace
