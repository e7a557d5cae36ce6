// How the client reads replies of unusual shape: the operations that keep
// their success (kBrkNoReply) with a short or missing reply, a record read
// without a reply, which fails, the inverted camera rule, the
// bools written also on failure, and replies the byte format rejects, which
// fail and leave every output as it was.

#include "OperationsFixture.h"

#include "server/kobk/GeometryRecords.h"
#include "server/kobk/Variant.h"

namespace {

using kotest::ReplyShape;
using kotest::ServerInterface;
using kotest::ServerReply;

// The reply is matched by method position and by the how-manieth call it is, counted from 1. Two
// replies for one position therefore need different call numbers, as where position 31 gets
// noArray for call 1 and emptyArray for call 2. The result is left alone here, so the method's own
// success or failure stands and just the shape of its reply changes.
ServerReply reply(int position, ReplyShape shape, std::vector<std::uint8_t> bytes = {},
                  int call = 1) {
    ServerReply r;
    r.position = position;
    r.call = call;
    r.shape = shape;
    r.bytes = std::move(bytes);
    return r;
}

// The method's own answer replaced (its outputs stay as it wrote them).
ServerReply answering(int position, HRESULT result, ReplyShape shape = ReplyShape::asAnswered,
                      std::vector<std::uint8_t> bytes = {}) {
    // Built on reply() without a call number, so the default of 1 holds and a replaced result
    // reaches the first call of that position. A case that needs a later call to fail has to set
    // the call number itself.
    ServerReply r = reply(position, shape, std::move(bytes));
    r.setResult = true;
    r.result = result;
    return r;
}

// The two ids a case needs to address the drawing the test body has just made. They are filled by
// position from makeDrawing(), so the order of the fields must match that call.
struct Drawing {
    std::uint32_t doc;
    std::uint64_t view;
};

// One row of the table: what the server is told to answer, and the calls and expectations that go
// with it. The name becomes part of the test's name, so GoogleTest requires it to be unique within
// the suite and made of letters, digits and underscores. The lambdas take their client as auto&
// and are instantiated for BrkDrawingManagerCOM when stored in run.
struct RuleCase {
    const char* name;
    std::vector<ServerReply> replies;
    std::function<void(BrkDrawingManagerCOM&, const Drawing&)> run;
};

class ReplyRulesTest : public OperationsFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ReplyRulesTest, ReadsTheReplyAsItsRuleSays) {
    // The replies are in place before the client connects and the drawing is made; the case's own
    // calls come last. A case with an empty reply list runs against the server's ordinary answers.
    kotest::setServerReplies(GetParam().replies);
    connect();
    const auto made = makeDrawing();
    GetParam().run(mClient, {made.doc, made.view});
}

// Marks two fields and leaves the others at their defaults. A client that reset the caller's
// record before noticing the bad reply, or filled it while still parsing, would lose these marks
// and the record would no longer compare equal.
kobk::ViewData sentinelView() {
    kobk::ViewData data;
    data.scale = 7.0;
    data.member = L"unchanged";
    return data;
}

// Shared by the four view data cases, which differ in the expected code: E_FAIL when there are no
// bytes to read, kMalformedRecord when something arrived that is no such record. In both the
// caller's record must compare equal to a fresh sentinelView() afterwards.
void expectViewDataRead(BrkDrawingManagerCOM& c, const Drawing& d, HRESULT expected) {
    kobk::ViewData data = sentinelView();
    EXPECT_EQ(c.getDrawingViewDataById(d.doc, d.view, false, data, nullptr), expected);
    EXPECT_EQ(data, sentinelView()) << "the record keeps its value";
}

// Serializes a complete default record and keeps its first 20 bytes, so the beginning is well
// formed and the reader runs out of data part of the way through. This needs a record longer than
// 20 bytes; if the format ever shrank to that size, nothing would be cut and the pointer
// arithmetic could pass the end of the cursor's data.
std::vector<std::uint8_t> cutViewData() {
    kobk::ByteCursor cursor;
    kobk::writeViewData(cursor, kobk::ViewData());
    return std::vector<std::uint8_t>(cursor.data(), cursor.data() + 20);
}

// Three different negative coordinates, so that overwriting even one of them, or swapping two,
// shows in the comparison.
const KoGePoint3d kSentinel(-1, -2, -3);

// A whole curve record with one byte more after it.
std::vector<std::uint8_t> curveAndAByteMore() {
    // The line segment is written as a complete, valid record, which means a reader gets through
    // it without an error. What has to reject the reply is the check that no bytes are left over,
    // and the single extra byte is there to trigger it.
    const KoGeLineSeg3d line(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 2, 3));
    kobk::ByteCursor cursor;
    kobk::writeCurve(cursor, &line);
    std::vector<std::uint8_t> bytes(cursor.data(), cursor.data() + cursor.size());
    bytes.push_back(7);
    return bytes;
}

// Each row runs as a test of its own with a fresh fixture, so call numbers in the replies refer to
// the calls made within that row. To add a rule, add a RuleCase; the generator at the end turns
// its name into the test name.
INSTANTIATE_TEST_SUITE_P(Rules, ReplyRulesTest,
                         ::testing::
                             Values(
                                 RuleCase{"ViewDataWithoutArrayFailsAndKeepsTheRecord",
                                          {reply(10, ReplyShape::noArray)},
                                          [](auto& c, const Drawing& d) {
                                              // A missing array is not softened to kBrkNoReply
                                              // here, since the caller would otherwise take an
                                              // untouched record for the view's real data.
                                              expectViewDataRead(c, d, E_FAIL);
                                          }},
                                 RuleCase{"ViewDataInAnEmptyArrayFails",
                                          {reply(10, ReplyShape::emptyArray)},
                                          [](auto& c, const Drawing& d) {
                                              // For view data an array of no elements counts the
                                              // same as no array. The camera, further down, tells
                                              // the two apart.
                                              expectViewDataRead(c, d, E_FAIL);
                                          }},
                                 RuleCase{"ViewDataOfTheWrongTypeFails",
                                          {reply(10, ReplyShape::wrongType)},
                                          [](auto& c, const Drawing& d) {
                                              // An answer of another type is a different failure
                                              // from no answer: the code is kMalformedRecord, not
                                              // E_FAIL.
                                              expectViewDataRead(c, d, kobk::kMalformedRecord);
                                          }},
                                 RuleCase{"ViewDataCutShortFailsWithoutPartialFields",
                                          {reply(10, ReplyShape::bytes, cutViewData())},
                                          [](auto& c, const Drawing& d) {
                                              // The first fields of the cut record can be decoded,
                                              // so this passes only if the client decodes the
                                              // whole record before it touches the caller's copy.
                                              expectViewDataRead(c, d, kobk::kMalformedRecord);
                                          }},
                                 RuleCase{"CameraWithoutArrayFails",
                                          {reply(33, ReplyShape::noArray)},
                                          [](auto& c, const Drawing& d) {
                                              KoGePoint3d eye = kSentinel, target = kSentinel;
                                              KoGeVector3d up(9, 9, 9);
                                              // For the camera a missing array is a failure,
                                              // whereas getModelBBox below takes the same shape as
                                              // a success without a reply. Code that treats all
                                              // the optional outputs alike would break this.
                                              EXPECT_EQ(c.setViewCameraInfo(d.doc, d.view, 1,
                                                                            {0, 0, 0}, &eye,
                                                                            &target, &up, nullptr),
                                                        E_FAIL);
                                              EXPECT_EQ(eye, kSentinel);
                                              EXPECT_EQ(up, KoGeVector3d(9, 9, 9));
                                          }},
                                 RuleCase{"CameraInAnEmptyArrayKeepsTheSuccess",
                                          {reply(33, ReplyShape::emptyArray)},
                                          [](auto& c, const Drawing& d) {
                                              KoGePoint3d eye = kSentinel, target = kSentinel;
                                              KoGeVector3d up;
                                              // The other half of the camera rule: an array that
                                              // is there but holds nothing gives kBrkNoReply, and
                                              // the points keep their values. Together with the
                                              // case before, this means the client must tell "no
                                              // array" from "array of length zero" and cannot test
                                              // the byte count alone.
                                              EXPECT_EQ(c.setViewCameraInfo(d.doc, d.view, 1,
                                                                            {0, 0, 0}, &eye,
                                                                            &target, &up, nullptr),
                                                        kBrkNoReply);
                                              EXPECT_EQ(eye, kSentinel);
                                              EXPECT_EQ(target, kSentinel);
                                          }},
                                 RuleCase{"ExtentsWithoutBytesKeepTheSuccess",
                                          {reply(31, ReplyShape::noArray),
                                           reply(31, ReplyShape::emptyArray, {}, 2),
                                           reply(23, ReplyShape::emptyArray)},
                                          [](auto& c, const Drawing& d) {
                                              // The same two points go through all three calls and
                                              // are compared once at the end, so a write by any of
                                              // the calls would show. The first getModelBBox gets
                                              // no array and the second an empty one, and both
                                              // must give the same code.
                                              KoGePoint3d low = kSentinel, high = kSentinel;
                                              EXPECT_EQ(c.getModelBBox(d.doc, d.view, &low, &high,
                                                                       nullptr),
                                                        kBrkNoReply);
                                              EXPECT_EQ(c.getModelBBox(d.doc, d.view, &low, &high,
                                                                       nullptr),
                                                        kBrkNoReply);
                                              KoString message(L"kept");
                                              // This method has a text output besides the extents,
                                              // and with an empty reply that text is left alone
                                              // too, rather than cleared.
                                              EXPECT_EQ(
                                                  c.createViewShadedImage(d.doc, d.view, 0, 96,
                                                                          KoString(L"x.kimg"), &low,
                                                                          &high, &message, nullptr),
                                                  kBrkNoReply);
                                              EXPECT_EQ(low, kSentinel);
                                              EXPECT_EQ(high, kSentinel);
                                              EXPECT_EQ(message.str(), L"kept");
                                          }},
                                 RuleCase{"ShadedImageFailureCarriesTheServersMessage",
                                          {},
                                          [](auto& c, const Drawing& d) {
                                              KoGePoint3d low = kSentinel, high = kSentinel;
                                              KoString message;
                                              // No reply is scripted, so the refusal is the
                                              // server's own: the drawing has no view 99. The
                                              // message is handed over although the call failed,
                                              // which is how the caller learns the reason, while
                                              // the extents stay untouched. Do not return early on
                                              // a failed result here without reading the message
                                              // first.
                                              EXPECT_EQ(c.createViewShadedImage(
                                                            d.doc, 99, 0, 96, KoString(L"x.kimg"),
                                                            &low, &high, &message, nullptr),
                                                        E_INVALIDARG);
                                              EXPECT_EQ(message.str(),
                                                        L"No shaded image for view 99");
                                              EXPECT_EQ(low, kSentinel);
                                          }},
                                 RuleCase{
                                     "DrawingViewsTakeWholeIdsOnly",
                                     {reply(92, ReplyShape::bytes, {1, 0, 0, 0, 0, 0, 0, 0, 2, 0,
                                                                    0, 0, 0, 0, 0, 0, 3, 0, 0, 0}),
                                      reply(92, ReplyShape::emptyArray, {}, 2)},
                                     [](auto& c, const Drawing& d) {
                                         kobk::IdList views{42};
                                         // The 20 bytes are two whole 64-bit ids, 1 and 2 with the
                                         // low byte first, and four bytes of a third. 20 / 8 gives
                                         // 2, and the remaining half id is dropped without an
                                         // error. The 42 put in beforehand must be gone, so the
                                         // list is replaced and not appended to.
                                         EXPECT_EQ(c.getDrawingViews(d.doc, 1, views, nullptr),
                                                   S_OK);
                                         EXPECT_EQ(views, (kobk::IdList{1, 2}));
                                         // An empty array is a real answer here, namely no views:
                                         // the result is S_OK and the ids of the call before are
                                         // cleared. Keeping them, as the extents do, would leave
                                         // the caller with stale ids.
                                         EXPECT_EQ(c.getDrawingViews(d.doc, 1, views, nullptr),
                                                   S_OK);
                                         EXPECT_TRUE(views.empty());
                                     }},
                                 RuleCase{"EdgeIdsOfTheValueAloneGiveAnEmptyList",
                                          {answering(57, S_OK, ReplyShape::bytes,
                                                     {5, 0, 0, 0, 0, 0, 0, 0})},
                                          [](auto& c, const Drawing& d) {
                                              std::uint64_t value = 0;
                                              std::vector<std::int32_t> ids{1, 2};
                                              // The result is forced to S_OK so that the reply is
                                              // read whatever the server itself would say. Its
                                              // eight bytes hold just the 64-bit value 5, with no
                                              // count after it. That is accepted as a list of
                                              // none, so the two old ids are cleared.
                                              EXPECT_EQ(c.getEdgeIds(d.doc, d.view, 1, &value, ids,
                                                                     nullptr),
                                                        S_OK);
                                              EXPECT_EQ(value, 5u);
                                              EXPECT_TRUE(ids.empty());
                                          }},
                                 RuleCase{"EdgeIdsAnnouncingMoreThanTheyHoldFail",
                                          {answering(
                                              57, S_OK,
                                              ReplyShape::bytes, {5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0})},
                                          [](auto& c, const Drawing& d) {
                                              std::uint64_t value = 0;
                                              std::vector<std::int32_t> ids{1, 2};
                                              // After the value 5 comes the count 0x7FFFFFFF, that
                                              // is 2147483647 ids, yet the four bytes behind it
                                              // hold one. The count has to be compared with the
                                              // bytes left before any memory is sized from it, as
                                              // it would ask for about 8 GB. The value could be
                                              // read without trouble but stays 0, because both
                                              // outputs are written together or not at all.
                                              EXPECT_EQ(c.getEdgeIds(d.doc, d.view, 1, &value, ids,
                                                                     nullptr),
                                                        kobk::kMalformedRecord);
                                              EXPECT_EQ(value, 0u);
                                              EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
                                          }},
                                 RuleCase{"ShortStandardSettingKeepsTheSuccess",
                                          {reply(64, ReplyShape::bytes, {1, 2, 3})},
                                          [](auto& c, const Drawing& d) {
                                              std::uint32_t setting = 77;
                                              // Three bytes cannot fill the 32-bit setting. Unlike
                                              // a cut view record this is no error: the success is
                                              // kept as kBrkNoReply and the 77 stays, with no
                                              // partial value put together from the bytes 1, 2, 3.
                                              EXPECT_EQ(c.getViewStandardSetting(d.doc, &setting,
                                                                                 nullptr),
                                                        kBrkNoReply);
                                              EXPECT_EQ(setting, 77u);
                                          }},
                                 RuleCase{"CutterIsTrueOnlyForAllBitsSet",
                                          {reply(67, ReplyShape::bytes, {0xFF, 0xFF}),
                                           reply(67, ReplyShape::bytes, {1, 0}, 2),
                                           reply(67, ReplyShape::bytes, {0xFF}, 3)},
                                          [](auto& c, const Drawing& d) {
                                              // The flag travels as a 16-bit VARIANT_BOOL, in
                                              // which true is -1, the bytes FF FF. The second
                                              // reply is the number 1, which C++ would convert to
                                              // true but which has to read as false. So the client
                                              // compares with -1 and does not test for non-zero.
                                              bool reversed = false;
                                              EXPECT_EQ(c.reverseSectionViewCutter(
                                                            d.doc, d.view, &reversed, nullptr),
                                                        S_OK);
                                              EXPECT_TRUE(reversed);
                                              EXPECT_EQ(c.reverseSectionViewCutter(
                                                            d.doc, d.view, &reversed, nullptr),
                                                        S_OK);
                                              EXPECT_FALSE(reversed);
                                              // Set back to true because the call before left
                                              // false. Otherwise a client that read the short
                                              // reply as false could not be told from one that
                                              // wrote nothing.
                                              reversed = true;
                                              EXPECT_EQ(c.reverseSectionViewCutter(
                                                            d.doc, d.view, &reversed, nullptr),
                                                        kBrkNoReply);
                                              EXPECT_TRUE(reversed) << "one byte leaves it";
                                          }},
                                 RuleCase{
                                     "RevisionFlagOneIsTheZeroGuid",
                                     {reply(53,
                                            ReplyShape::bytes, std::vector<std::uint8_t>(17, 1))},
                                     [](auto& c, const Drawing& d) {
                                         // The 17 bytes leave room for a 16-byte GUID and a
                                         // one-byte flag, and as all of them are 1, the flag is 1
                                         // too. The result must still be the zero GUID, so the
                                         // flag overrides the GUID bytes sent with it. The
                                         // starting value is non-zero to show that the output was
                                         // really written.
                                         GUID guid{1, 2, 3, {4}};
                                         EXPECT_EQ(c.getBodyRevisionGuid(d.doc, d.view, 7, 0, &guid,
                                                                         nullptr),
                                                   S_OK);
                                         EXPECT_EQ(guid, GUID{});
                                     }},
                                 RuleCase{
                                     "ActiveProjectWithoutBytes",
                                     {reply(97, ReplyShape::noArray),
                                      reply(97, ReplyShape::emptyArray, {}, 2)},
                                     [](auto& c, const Drawing&) {
                                         // The two shapes mean different things here. Without an
                                         // array the call gives kBrkNoReply and the name stays
                                         // "kept"; with an empty array it gives S_OK and the name
                                         // becomes empty, as for an answer that there is none.
                                         // Both calls use the same name, so the order matters: the
                                         // second one has to clear what the first one left.
                                         KoString name(L"kept");
                                         bool flag = true;
                                         EXPECT_EQ(c.getActiveBrkProject(&name, &flag, nullptr),
                                                   kBrkNoReply);
                                         EXPECT_EQ(name.str(), L"kept");
                                         EXPECT_EQ(c.getActiveBrkProject(&name, &flag, nullptr),
                                                   S_OK);
                                         EXPECT_TRUE(name.isEmpty());
                                         EXPECT_TRUE(flag);
                                     }},
                                 RuleCase{"StringListsThatAreNoStringArraysFail",
                                          {reply(86, ReplyShape::wrongType),
                                           reply(108, ReplyShape::noArray)},
                                          [](auto& c, const Drawing& d) {
                                              KoArray<KoString> files;
                                              files.append(KoString(L"kept"));
                                              // String lists have a failure code of their own: a
                                              // wrong type and a missing array both give
                                              // E_INVALIDARG, where the view record gave
                                              // kMalformedRecord and E_FAIL. The list is not
                                              // emptied before the reply has been checked, so its
                                              // one entry survives.
                                              EXPECT_EQ(c.getFilesEnumerator(d.doc, files, nullptr),
                                                        E_INVALIDARG);
                                              EXPECT_EQ(files.length(), 1);
                                              CStringArray projects;
                                              EXPECT_EQ(c.getBrkProjectFullNameCollection(projects,
                                                                                          nullptr),
                                                        E_INVALIDARG);
                                              EXPECT_EQ(projects.GetSize(), 0);
                                          }},
                                 RuleCase{"SomeBoolsAreWrittenAlsoOnFailure",
                                          {answering(8, E_FAIL),
                                           answering(26, E_FAIL), answering(101, E_UNEXPECTED)},
                                          [](auto& c, const Drawing& d) {
                                              // Makes the server's own value true, so that the
                                              // true read next can have come from nowhere but the
                                              // server. The scripted answer replaces the result
                                              // and leaves the output the server wrote, which is
                                              // what lets a failed call deliver a value.
                                              ASSERT_EQ(c.setVornDWG(d.doc, true, nullptr), S_OK);
                                              bool host = false;
                                              EXPECT_EQ(c.isVornDWG(d.doc, &host, nullptr), E_FAIL);
                                              EXPECT_TRUE(host)
                                                  << "what the server left, although it failed";
                                              bool loaded = true;
                                              EXPECT_EQ(c.isDWGBodyLoaded(d.doc, &loaded, nullptr),
                                                        E_FAIL);
                                              EXPECT_TRUE(loaded) << "written only on success";
                                              // Starts as true so that the false found afterwards
                                              // proves a write despite the failure. The code
                                              // differs from the E_FAIL of the two calls before,
                                              // which also shows that the result reaches the
                                              // caller as it was sent.
                                              bool mode = true;
                                              EXPECT_EQ(c.getServerMode(&mode, nullptr),
                                                        E_UNEXPECTED);
                                              EXPECT_FALSE(mode);
                                          }},
                                 RuleCase{"FailuresLeaveTheOutputs",
                                          {answering(63, E_FAIL, ReplyShape::bytes, {3}),
                                           answering(98, E_FAIL), answering(104, E_FAIL)},
                                          [](auto& c, const Drawing& d) {
                                              // The reply does carry a byte, 3, but the result is
                                              // a failure, so it must not be read: the status
                                              // stays 9. The result is looked at before the bytes.
                                              kobk::ViewEnums::EConstraintStatus status{9};
                                              EXPECT_EQ(c.getCurveConstraintStatus(
                                                            d.doc, d.view, 1, &status, nullptr),
                                                        E_FAIL);
                                              EXPECT_EQ(status, 9u);
                                              // For the two text outputs below just the result is
                                              // replaced and the server's reply keeps its shape. A
                                              // name may well have arrived, and it is still not
                                              // handed over.
                                              KoString full(L"kept");
                                              EXPECT_EQ(c.getFullDocumentName(KoString(L"a"),
                                                                              KoString(L"b"), full,
                                                                              nullptr),
                                                        E_FAIL);
                                              EXPECT_EQ(full.str(), L"kept");
                                              KoString folder(L"kept");
                                              EXPECT_EQ(c.getBrkProjectFolder(&folder, nullptr),
                                                        E_FAIL);
                                              EXPECT_EQ(folder.str(), L"kept");
                                          }},
                                 RuleCase{
                                     "NoArrayLeavesCurveAndStyle",
                                     {answering(55, S_OK, ReplyShape::noArray),
                                      reply(62, ReplyShape::noArray)},
                                     [](auto& c, const Drawing& d) {
                                         // An address that is compared and never dereferenced. It
                                         // tells an untouched output from one set to null, which a
                                         // null start could not do. The caller must therefore not
                                         // take kBrkNoReply to mean that the pointer is null or
                                         // owns a curve.
                                         KoGeCurve3d* curve = reinterpret_cast<KoGeCurve3d*>(0x10);
                                         EXPECT_EQ(c.getCurve(d.doc, d.view, 1, &curve, nullptr),
                                                   kBrkNoReply);
                                         EXPECT_EQ(curve, reinterpret_cast<KoGeCurve3d*>(0x10));
                                         kobk::ViewEnums::EViewStyle style{5};
                                         EXPECT_EQ(c.setBodyHiddenLines(d.doc, d.view, {}, true,
                                                                        true, style, nullptr),
                                                   kBrkNoReply);
                                         EXPECT_EQ(style, 5u);
                                     }},
                                 RuleCase{
                                     "ACurveFollowedByMoreBytesIsNoCurve",
                                     {answering(55, S_OK, ReplyShape::bytes, curveAndAByteMore())},
                                     [](auto& c, const Drawing& d) {
                                         // Null at the start, because here the question is whether
                                         // a curve was handed out. The line segment itself
                                         // decodes, so the client may already hold a curve object
                                         // when it meets the extra byte; it has to release that
                                         // object and not pass it on with a failing result.
                                         KoGeCurve3d* curve = nullptr;
                                         EXPECT_EQ(c.getCurve(d.doc, d.view, 1, &curve, nullptr),
                                                   kobk::kMalformedRecord);
                                         EXPECT_EQ(curve, nullptr) << "and none leaks";
                                     }},
                                 RuleCase{"ServerCodesOfFacilityFourPassThrough",
                                          {answering(11, static_cast<HRESULT>(0x80041389u))},
                                          [](auto& c, const Drawing& d) {
                                              // In 0x80041389 the top bit marks a failure, the
                                              // facility is 4 (FACILITY_ITF, whose codes each
                                              // interface defines for itself) and the code is
                                              // 0x1389, or 5001. Such a code must arrive bit for
                                              // bit, since folding it into E_FAIL would take its
                                              // meaning from the caller. The cast is needed
                                              // because the literal is unsigned and HRESULT is
                                              // signed.
                                              EXPECT_EQ(c.editView(d.doc, d.view, kobk::ViewData(),
                                                                   nullptr),
                                                        static_cast<HRESULT>(0x80041389u));
                                          }},
                                 RuleCase{"AnEmptyListTravelsAsNoArray",
                                          {},
                                          [](auto& c, const Drawing& d) {
                                              EXPECT_EQ(c.updateView(d.doc, {}, nullptr), S_OK)
                                                  << "no view is dirty";
                                              // S_OK alone could also come from a client that
                                              // skips the call when the list is empty. The last
                                              // log entry shows that the call was sent all the
                                              // same.
                                              EXPECT_EQ(kotest::serverCallLog().back(),
                                                        "dm 13 1 empty");
                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

class OfflineClientTest : public OperationsFixture {};

// connect() is left out on purpose, so the ids are arbitrary and need no drawing behind them. The
// methods are picked to cover the kinds of output: a number, a record, string arrays, an id vector
// and a single string. Each must fail with E_FAIL before it clears or resets its output, and the
// empty call log at the end shows that nothing reached a server.
TEST_F(OfflineClientTest, WithoutAConnectionNothingIsSentAndNothingChanges) {
    std::uint64_t view = 5;
    EXPECT_EQ(mClient.addBaseView(1, 1, kobk::ViewData(), &view, nullptr), E_FAIL);
    EXPECT_EQ(view, 5u);
    kobk::ViewData data = sentinelView();
    EXPECT_EQ(mClient.getDrawingViewDataById(1, 1, false, data, nullptr), E_FAIL);
    EXPECT_EQ(data, sentinelView());
    KoArray<KoString> names;
    names.append(KoString(L"kept"));
    EXPECT_EQ(mClient.getOutOfDateReferences(1, {}, names, nullptr), E_FAIL);
    EXPECT_EQ(names.length(), 1) << "untouched without an interface";
    std::vector<std::int32_t> ids{1};
    EXPECT_EQ(mClient.getEdgeIds(1, 1, 1, nullptr, ids, nullptr), E_FAIL);
    EXPECT_EQ(ids.size(), 1u);
    KoString folder(L"kept");
    EXPECT_EQ(mClient.getServerInstallFolder(&folder), E_FAIL);
    KoArray<CString> models;
    EXPECT_EQ(mClient.getExpModelList(KoString(L"x"), models), E_FAIL);
    EXPECT_EQ(folder.str(), L"kept");
    EXPECT_TRUE(kotest::serverCallLog().empty());
}

class ExpModelListTest : public OperationsFixture {};

TEST_F(ExpModelListTest, NamesArriveUnchangedAndAFailedListFails) {
    // Lets the second call of position 12 on the application interface fail. The first
    // getExpModelList therefore succeeds and the second fails, with the same folder and the same
    // file on disk.
    kotest::setServerFaults({{ServerInterface::application, 12, 2, kotest::ServerAction::fail}});
    connect();
    // Mixes a Latin letter with an umlaut, Japanese characters and one character beyond 16 bits,
    // which takes two units where wchar_t has 16 bits. A conversion through a narrow code page, or
    // one that handles units singly, would change the name.
    const std::wstring name = L"Tr\u00e4ger \u65e5\u672c \U0001F527.kmodel";
    std::filesystem::create_directories(mInstall / "exp");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is listed.
    std::ofstream(mInstall / "exp" / win::toUtf8(name)) << "komodel 1\n";
    const KoString folder(inInstall("exp"));
    KoArray<CString> models;
    ASSERT_EQ(mClient.getExpModelList(folder, models), S_OK);
    // Asserted and not just expected, because the next line reads element 0, which must exist.
    ASSERT_EQ(models.length(), 1);
    EXPECT_EQ(models[0].wide(), name);
    EXPECT_EQ(mClient.getExpModelList(folder, models), E_FAIL);
    // The failed call neither clears the list nor appends to it, so the name from the first call
    // is still the one entry.
    EXPECT_EQ(models.length(), 1);
}

} // namespace
