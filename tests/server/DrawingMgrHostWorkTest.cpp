// The drawing manager's host-side work against the stand-in server: sheets
// for host layouts, and edges and curves converted between host and server
// units (server lengths are centimetres) without touching the caller's data.

#include "ServerDrawingFixture.h"

#include "kodb/KoDbObject.h"
#include "koge/KoGeLineSeg3d.h"
#include "kout/KoRxClass.h"
#include "modelserver/testing.h"
#include "server/kobk/ByteCursor.h"
#include "server/kobk/FeatureRecords.h"
#include "velmirobj/KoDbBdrViewIdHolder.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbEdgeRep.h"

#include <memory>
#include <sstream>

namespace {

using SheetId = KoCvDrawingMgr::SheetId;

// A host object that carries the server ids of a view rep, for the mappings.
class MappedViewRep : public KoDbObject, public KoDbBdrViewIdHolder {
public:
    // The ids come from the test and are merely reported back through the holder interface, so a
    // mapping can name a sheet without a server view behind it.
    MappedViewRep(std::uint64_t viewId, std::uint32_t sheetId)
        : mViewId(viewId), mSheetId(sheetId) {}
    KoRxClass* isA() const override { return kClass.desc(); }
    std::uint64_t bdrViewId() const override { return mViewId; }
    std::uint32_t bdrSheetId() const override { return mSheetId; }

private:
    static inline const KoRxBuiltInClass kClass{L"MappedViewRep", L"KoDbObject"};
    std::uint64_t mViewId;
    std::uint32_t mSheetId;
};

// The server's log entries of the drawing-manager method at a position.
std::vector<std::string> callsOf(int position) {
    // The space after the number matters: position 5 would otherwise also match 54.
    const std::string prefix = "dm " + std::to_string(position) + " ";
    std::vector<std::string> calls;
    for (const std::string& call : kotest::serverCallLog())
        if (call.rfind(prefix, 0) == 0)
            calls.push_back(call);
    return calls;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// The edge record of the last call at the position, as the server read it.
struct SentEdge {
    // Its curve and threadInfo point to the same objects that the two unique_ptrs below own, so
    // they are valid only as long as those owners hold them.
    kobk::DVO::EdgeInfo info;
    std::unique_ptr<KoGeCurve3d> curve;
    std::unique_ptr<kobk::DVO::ThreadInfo> thread;
};
// Rebuilds the edge from the log: a word such as bytes:120a yields the bytes 0x12 and 0x0a, which
// readEdgeInfo then decodes. Several words with bytes are joined in order, and without a matching
// call the cursor covers no bytes.
SentEdge lastEdgeSent(int position) {
    const auto calls = callsOf(position);
    std::vector<std::uint8_t> bytes;
    if (!calls.empty())
        for (const std::string& word : words(calls.back()))
            if (word.rfind("bytes:", 0) == 0)
                for (std::size_t i = 6; i + 1 < word.size(); i += 2)
                    bytes.push_back(
                        static_cast<std::uint8_t>(std::stoi(word.substr(i, 2), nullptr, 16)));
    SentEdge sent;
    kobk::ByteCursor cursor(bytes.data(), bytes.size());
    kobk::readEdgeInfo(cursor, sent.info);
    // readEdgeInfo leaves raw pointers in info; they are taken over here so that the objects are
    // freed with the result.
    sent.curve.reset(sent.info.curve);
    sent.thread.reset(sent.info.threadInfo);
    return sent;
}

constexpr int kCreateSheet = 76;
constexpr int kAddCurveConstraint = 54;
constexpr int kGetHoleFeatureData = 81;
constexpr int kGetThreadFeatureData = 93;
// The answer when a layout has no sheet: for a null layout id, and for an unmapped layout when
// creating one is not allowed.
constexpr KoCv::ErrorStatus kNoSheet{51};

// Gives each test an opened drawing with a server document, so that host data and the logged
// server calls can be checked side by side.
class DrawingMgrHostWorkTest : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        mDocument = openDrawing();
        mWrapper = serverDrawing(mDocument);
        ASSERT_NE(mWrapper->drawingDocumentId(), 0u);
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    KoCvDrawingMgr::DocId doc() const { return mWrapper->drawingDocumentId(); }

    // Layout1 mapped to the sheet through one view rep.
    void mapLayout1(SheetId sheet) {
        KoDbObjectId viewRep;
        // The object gets its database id from addKoDbObject and the mapping needs that id, so the
        // order is fixed. The tests look at the sheet alone; no assertion uses the view id 0x100.
        auto* object = new MappedViewRep(0x100, sheet);
        ASSERT_EQ(database()->addKoDbObject(viewRep, object), Vorn::eOk);
        object->close();
        ASSERT_EQ(KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(
                      database(), layout(mDocument, L"Layout1"), viewRep, true),
                  Vorn::eOk);
    }

    // A base view of the example bracket on a new sheet.
    KoCvDrawingMgr::ViewId bracketView() {
        SheetId sheet = 0;
        EXPECT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Layout1"), sheet, nullptr),
                  KoCv::eOk);
        kobk::ViewData data;
        data.fullFileName = win::fromUtf8((std::filesystem::path(__FILE__).parent_path() /
                                           "../../examples/models/lbracket.kmodel")
                                              .lexically_normal()
                                              .string());
        data.eye = {30, -100, 20};
        data.target = {30, 20, 20};
        data.upDirection = {0, 0, 1};
        KoCvDrawingMgr::ViewId view = 0;
        EXPECT_EQ(drawings().addBaseView(doc(), sheet, data, view), KoCv::eOk);
        return view;
    }

    KoApDocument* mDocument = nullptr;
    KoCvBdrWrapper* mWrapper = nullptr;
};

TEST_F(DrawingMgrHostWorkTest, CreateSheetTellsTheServerWhetherTheDrawingHasMappingsYet) {
    SheetId sheet = 0;
    ASSERT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Layout1"), sheet, nullptr),
              KoCv::eOk);
    // The mappings must exist between the two calls, since the second one is expected to report
    // them.
    ASSERT_FALSE(KoDbCorvaneMappingsUtil::corvaneMappingsId(database(), true).isNull());
    ASSERT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Model"), sheet, nullptr),
              KoCv::eOk);

    const auto calls = callsOf(kCreateSheet);
    ASSERT_EQ(calls.size(), 2u);
    const std::string id = std::to_string(doc());
    // The cut at the last space drops the entry's final word, which is not compared. What remains
    // ends in a VARIANT_BOOL: -1 is true, sent while the drawing has no mappings, and 0 is false,
    // sent once they exist.
    EXPECT_EQ(calls[0].substr(0, calls[0].rfind(' ')), "dm 76 " + id + " \"Layout1\" -1");
    EXPECT_EQ(calls[1].substr(0, calls[1].rfind(' ')), "dm 76 " + id + " \"Model\" 0");
    // A null layout is refused with 51 and leaves no error record.
    EXPECT_EQ(drawings().createSheet(doc(), KoDbObjectId(), sheet, nullptr), kNoSheet);
    EXPECT_TRUE(KoCv::errorStack().empty());
}

TEST_F(DrawingMgrHostWorkTest, FindCorrectSheetAnswersTheMappedSheetWithoutAServerCall) {
    // Sheet 7 was never created on the server by this test and stands only in the host mappings,
    // so the answer 7 must come from there.
    mapLayout1(7);
    SheetId sheet = 0;
    EXPECT_EQ(
        drawings().findCorrectSheet(layout(mDocument, L"Layout1"), sheet, true, doc(), nullptr),
        KoCv::eOk);
    EXPECT_EQ(sheet, 7u);
    const KoDbObjectId model = layout(mDocument, L"Model");
    // Model has no mapping and the flag forbids creating a sheet; the same call with true further
    // down makes one.
    EXPECT_EQ(drawings().findCorrectSheet(model, sheet, false, doc(), nullptr), kNoSheet);
    EXPECT_TRUE(callsOf(kCreateSheet).empty());
    EXPECT_TRUE(KoCv::errorStack().empty());

    ASSERT_EQ(drawings().findCorrectSheet(model, sheet, true, doc(), nullptr), KoCv::eOk);
    EXPECT_EQ(callsOf(kCreateSheet).size(), 1u);
    EXPECT_TRUE(hasSheet(*mWrapper, sheet));
}

// A drawing unit and its factor: a host length is the centimetre value times hostPerServer.
struct UnitCase {
    const char* name;
    KoDbUnits units;
    double hostPerServer; // host lengths per centimetre
};

class EdgeUnitsTest : public DrawingMgrHostWorkTest,
                      public ::testing::WithParamInterface<UnitCase> {};

// A thread edge of the bracket's round rim (edge 18) in host units: the
// server gets scaled copies, the edge stays as it was, and the constraint's
// curve comes back in host units.
TEST_P(EdgeUnitsTest, EdgesTravelInServerUnitsAndTheCallersEdgeStaysAsItWas) {
    database()->setInsunits(GetParam().units);
    // Host values are written as centimetres times k, so the server must see the plain numbers in
    // both cases: 4 * 10 = 40 millimetres and 4 * 0.01 = 0.04 metres are both 4 cm.
    const double k = GetParam().hostPerServer;
    const KoCvDrawingMgr::ViewId view = bracketView();
    kobk::DVO::ThreadInfo thread;
    thread.value = 3;
    thread.point = KoGePoint3d(1 * k, 2 * k, 3 * k);
    const KoGePoint3d start(0, 0, 0), end(4 * k, 0, 0);
    const KoDbEdgeRep edge(database(), 18, KoDbEdgeRep::kThread, new KoGeLineSeg3d(start, end),
                           thread);

    std::int32_t constraint = 0;
    // The same edge goes to three operations in turn, so a conversion done in place would show up
    // as a wrong value in a later one and in the checks on the edge at the end.
    ASSERT_EQ(drawings().addCurveConstraint(database(), doc(), view, 18, &edge, constraint),
              KoCv::eOk);
    kobk::HoleFeatureData hole;
    EXPECT_EQ(drawings().getHoleFeatureData(doc(), view, 0, &edge, hole, nullptr), KoCv::eOk);
    kobk::ThreadFeatureData threadData;
    EXPECT_EQ(drawings().getThreadFeatureData(doc(), view, 0, &edge, threadData, nullptr),
              KoCv::eOk);

    for (const int position : {kAddCurveConstraint, kGetHoleFeatureData, kGetThreadFeatureData}) {
        SCOPED_TRACE(position);
        const SentEdge sent = lastEdgeSent(position);
        EXPECT_EQ(sent.info.edgeId, 18);
        ASSERT_NE(sent.thread, nullptr);
        EXPECT_TRUE(sent.thread->point.isEqualTo(KoGePoint3d(1, 2, 3))) << "in centimetres";
        // The value is not scaled with the point: 3 goes out as 3 in both unit cases.
        EXPECT_EQ(sent.thread->value, 3u);
    }
    const SentEdge constrained = lastEdgeSent(kAddCurveConstraint);
    ASSERT_NE(constrained.curve, nullptr);
    // The cast relies on the curve arriving as a line segment, which is what the edge was built
    // with.
    const auto* sentSegment = static_cast<const KoGeLineSeg3d*>(constrained.curve.get());
    EXPECT_TRUE(sentSegment->endPoint().isEqualTo(KoGePoint3d(4, 0, 0)));

    EXPECT_EQ(*edge.getThreadInfo(), thread) << "the caller's thread is untouched";
    // The curve handed out by fullEdgeCurve is the caller's to delete, hence the unique_ptr.
    std::unique_ptr<KoGeCurve3d> own(edge.fullEdgeCurve());
    EXPECT_TRUE(static_cast<KoGeLineSeg3d&>(*own).endPoint().isEqualTo(end));

    // The id from addCurveConstraint finds the curve again. No database is passed this time;
    // getCurve gets the wrapper instead, and the caller owns the curve it returns.
    KoGeCurve3d* returned = nullptr;
    ASSERT_EQ(drawings().getCurve(mWrapper, view, constraint, returned), KoCv::eOk);
    std::unique_ptr<KoGeCurve3d> owned(returned);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(static_cast<KoGeLineSeg3d&>(*owned).endPoint().isEqualTo(end)) << "in host units";
}

// A millimetre is smaller than the server's centimetre and a metre larger, so scaling is tested in
// both directions and an inverted factor fails.
INSTANTIATE_TEST_SUITE_P(Units, EdgeUnitsTest,
                         ::testing::Values(UnitCase{"Millimetres", KoDbUnits::kMillimeters, 10.0},
                                           UnitCase{"Metres", KoDbUnits::kMeters, 0.01}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
