// Every drawing-manager operation that reads a record or a value from the
// server's reply, against a server that answers success and leaves no reply:
// the read fails with the operation's status and record and leaves the
// caller's output as it was. The two operations whose rule keeps such a
// success answer 0 with nothing written.

#include "AppMgrServerFixture.h"

#include "kodb/KoDbExtents.h"
#include "server/KoCvDrawingMgr.h"
#include "velmirobj/KoDbEdgeRep.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <functional>

namespace {

using kotest::ReplyShape;
using kotest::ServerReply;
using S = KoCv::ErrorStatus;
using Mgr = KoCvDrawingMgr;

// Marks a case that must leave the error stack empty. The record lines in the table are positive,
// so -1 cannot clash with one.
constexpr int kNoRecord = -1;
constexpr Mgr::ViewId kView = 5;

// Runs the read on a copy of the sentinel and checks that the copy kept it.
template <class T, class Read>
S keeping(T sentinel, Read read) {
    // The read gets this copy by reference while the sentinel stays as it was for the comparison.
    // T needs an operator== that covers the field given a distinctive value.
    T value = sentinel;
    const S status = read(value);
    EXPECT_TRUE(value == sentinel) << "the output was written";
    return status;
}

// One operation and what it must answer when the reply at its position is missing. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct ReadCase {
    const char* name;
    int position; // of the server method
    int status;
    int line;
    // Runs the operation and returns its status. Checks on outputs are made inside the call, where
    // their types are known.
    std::function<S(Mgr&, Mgr::DocId)> call;
};

// Found by googletest when it prints a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// The scale and member are distinctive, so a view overwritten with other data no longer compares
// equal.
kobk::ViewData sentinelView() {
    kobk::ViewData data;
    data.scale = 7.0;
    data.member = L"kept";
    return data;
}

const KoGePoint3d kPoint(-1, -2, -3);

// A row gives the name, position, expected status, expected record line and call. Rows may share a
// position: getDrawingViewDataById and getCameraInfoFromView both depend on the reply at 10, but
// the first answers 53 without a record and the second 44 with a record at 1637.
const ReadCase kReadCases[] = {
    {"getDrawingViewDataById", 10, 53, kNoRecord,
     [](Mgr& m, auto doc) {
         return keeping(sentinelView(), [&](auto& data) {
             return m.getDrawingViewDataById(doc, kView, false, data, nullptr);
         });
     }},
    {"getCameraInfoFromView", 10, 44, 1637,
     [](Mgr& m, auto doc) {
         KoGePoint3d target = kPoint;
         KoGeVector3d up(0, 0, 1);
         return keeping(kPoint, [&](auto& eye) {
             return m.getCameraInfoFromView(doc, kView, eye, target, up, nullptr);
         });
     }},
    {"getModelRepInfos", 28, 87, 716,
     [](Mgr& m, auto) {
         kobk::KoDbModelRepInfos infos;
         infos.activeDesignView = L"kept";
         return keeping(infos, [&](auto& out) { return m.getModelRepInfos(KoString(L"a"), out); });
     }},
    {"getViewSourceDocInfo", 30, 88, 770,
     [](Mgr& m, auto) {
         kobk::ViewSourceDocInfo info;
         info.defaultMember = L"kept";
         return keeping(info,
                        [&](auto& out) { return m.getViewSourceDocInfo(KoString(L"a"), out); });
     }},
    {"getModelBBox", 31, 11, kNoRecord,
     [](Mgr& m, auto doc) {
         // The box is checked by its minimum corner and not through keeping, so no comparison of
         // whole extents is needed.
         KoDbExtents box;
         box.set(kPoint, KoGePoint3d(1, 2, 3));
         const S status = m.getModelBBox(doc, kView, box);
         EXPECT_EQ(box.minPoint(), kPoint);
         return status;
     }},
    {"setViewCameraInfo", 33, 71, kNoRecord,
     [](Mgr& m, auto doc) {
         // The camera is both input and output here, so an unchanged eye shows that no reply was
         // read into it.
         KoDbViewRepCamera camera(kPoint, KoGePoint3d(1, 2, 3), KoGeVector3d(0, 1, 0));
         const S status = m.setViewCameraInfo(doc, kView, KoDbViewRep::ViewOrientType{0}, camera);
         EXPECT_EQ(camera.eye(), kPoint);
         return status;
     }},
    {"createViewShadedImage", 23, 69, 624,
     [](Mgr& m, auto doc) {
         KoDbExtents box;
         box.set(kPoint, KoGePoint3d(1, 2, 3));
         KoString message(L"kept");
         const S status =
             m.createViewShadedImage(doc, kView, 0, 96, KoString(L"x.kimg"), box, message, nullptr);
         EXPECT_EQ(box.minPoint(), kPoint);
         return status;
     }},
    {"getBrkQSKVersion", 52, 19, 1087,
     [](Mgr& m, auto) {
         return keeping(kobk::QSKVersion{3, 4}, [&](auto& out) { return m.getBrkQSKVersion(out); });
     }},
    {"getBodyRevisionGuid", 53, 95, 1100,
     [](Mgr& m, auto doc) {
         return keeping(GUID{1, 2, 3, {4}},
                        [&](auto& out) { return m.getBodyRevisionGuid(doc, kView, 7, 0, out); });
     }},
    {"getEdgeIds", 57, 96, 1190,
     [](Mgr& m, auto doc) {
         std::uint64_t value = 5;
         return keeping(std::vector<std::int32_t>{1, 2},
                        [&](auto& out) { return m.getEdgeIds(doc, kView, 1, value, out); });
     }},
    {"getCurveConstraintStatus", 63, 21, 1265,
     [](Mgr& m, auto doc) {
         return keeping(kobk::ViewEnums::EConstraintStatus{9},
                        [&](auto& out) { return m.getCurveConstraintStatus(doc, kView, 1, out); });
     }},
    {"getViewStandardSetting", 64, 39, 1277,
     [](Mgr& m, auto doc) {
         return keeping(std::uint32_t{77},
                        [&](auto& out) { return m.getViewStandardSetting(doc, out); });
     }},
    {"reverseSectionViewCutter", 67, 99, 1322,
     [](Mgr& m, auto doc) {
         return keeping(true,
                        [&](auto& out) { return m.reverseSectionViewCutter(doc, kView, out); });
     }},
    {"getDrawingReferences", 68, 41, 1314,
     [](Mgr& m, auto doc) {
         // One default element makes the list non-empty, so clearing it would already count as
         // writing.
         return keeping(std::vector<kobk::DrawingReference>(1),
                        [&](auto& out) { return m.getDrawingReferences(doc, {}, out); });
     }},
    {"getHoleFeatureData", 81, 100, 1342,
     [](Mgr& m, auto doc) {
         // The edge has neither database nor curve, only the id 3, which is enough for the
         // operation to get as far as the reply.
         const KoDbEdgeRep edge(nullptr, 3, KoDbEdgeRep::kVisible, nullptr);
         kobk::HoleFeatureData data;
         data.name = L"kept";
         return keeping(data, [&](auto& out) {
             return m.getHoleFeatureData(doc, kView, 7, &edge, out, nullptr);
         });
     }},
    {"getThreadFeatureData", 93, 100, 1363,
     [](Mgr& m, auto doc) {
         const KoDbEdgeRep edge(nullptr, 3, KoDbEdgeRep::kVisible, nullptr);
         kobk::ThreadFeatureData data;
         data.threadType = L"kept";
         return keeping(data, [&](auto& out) {
             return m.getThreadFeatureData(doc, kView, 7, &edge, out, nullptr);
         });
     }},
    {"getViewCenterPoint", 91, 43, 1732,
     [](Mgr& m, auto doc) {
         return keeping(KoGePoint2d(-1, -2),
                        [&](auto& out) { return m.getViewCenterPoint(doc, kView, out, nullptr); });
     }},
    {"getDrawingViews", 92, 52, 1744,
     [](Mgr& m, auto doc) {
         Mgr::ViewIds views{42};
         return m.getDrawingViews(doc, 1, views, nullptr);
     }},
    {"getActiveBrkProject", 97, 81, 1425,
     [](Mgr& m, auto) {
         bool flag = true;
         return keeping(KoString(L"kept"),
                        [&](auto& out) { return m.getActiveBrkProject(out, flag, nullptr); });
     }},
    // The rules that keep the success: a constraint may have no curve, and
    // the style is only the answer of an edit.
    {"getCurveKeepsTheSuccess", 55, 0, kNoRecord,
     [](Mgr& m, auto) {
         // getCurve takes a wrapper and not a document id, so this row opens a drawing of its own
         // and asks the server manager for its wrapper.
         KoApDocument* document = koDocManagerPtr()->openDocument(L"curve.dwg");
         KoCvBdrWrapper* wrapper =
             KoCvBrkAppMgr::msServerMgr.bdrWrapper(document->database(), true, true);
         // Null is both the sentinel and the right answer here: success with no curve.
         return keeping(static_cast<KoGeCurve3d*>(nullptr),
                        [&](auto& out) { return m.getCurve(wrapper, kView, 1, out); });
     }},
    {"setBodyHiddenLinesKeepsTheSuccess", 62, 0, kNoRecord,
     [](Mgr& m, auto doc) {
         // Style 5 must stay unchanged with status 0, since the edit itself succeeded and only its
         // answer is absent.
         return keeping(KoDbViewRep::ViewStyleType{5}, [&](auto& out) {
             return m.setBodyHiddenLines(doc, kView, {}, true, true, out, nullptr);
         });
     }},
};

class DrawingMgrNoReplyTest : public AppMgrServerTest,
                              public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DrawingMgrNoReplyTest, ASuccessWithoutAReplyReadsNothing) {
    // The server's method succeeds whatever it did, and leaves no reply.
    ServerReply empty;
    // The empty reply is tied to the one method under test, so connecting and adding the drawing
    // document below still get their normal answers.
    empty.position = GetParam().position;
    empty.setResult = true;
    empty.result = S_OK;
    empty.shape = ReplyShape::noArray;
    kotest::setServerReplies({empty});
    manager().initialize();
    ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
    Mgr& drawings = manager().drawingMgr();
    Mgr::DocId doc = 0;
    ASSERT_EQ(drawings.addNewDrawingDocument(KoString(L"Drawing1"), true, doc, nullptr), 0);
    // Drops what the set-up may have recorded, so the comparison at the end covers the operation
    // alone.
    KoCv::errorStack().clear();

    EXPECT_EQ(GetParam().call(drawings, doc), GetParam().status);
    // For getEdgeIds this becomes one record of 96, BrkAppMgr and 1190; for getModelBBox, whose
    // line is kNoRecord, the status 11 goes with an empty list.
    std::vector<Record> expected;
    if (GetParam().line != kNoRecord)
        expected.emplace_back(GetParam().status, "BrkAppMgr", GetParam().line);
    EXPECT_EQ(errorRecords(), expected);
}

INSTANTIATE_TEST_SUITE_P(Reads, DrawingMgrNoReplyTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
