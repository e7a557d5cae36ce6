// Every operation of the drawing manager, in the order of its class: the
// status it answers and the records {code, file, line} it leaves when its
// server method fails, and when there is no client at all. The lines are
// part of the records support reads in the dump file, so each one is pinned.

#include "AppMgrServerFixture.h"

#include "kodb/KoDbExtents.h"
#include "kodb/KoDbLayoutManager.h"
#include "modelserver/testing.h"
#include "server/KoCvDrawingMgr.h"
#include "velmirobj/KoDbEdgeRep.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <functional>
#include <tuple>

namespace {

using S = KoCv::ErrorStatus;
using Mgr = KoCvDrawingMgr;
using Record = std::tuple<int, std::string, int>;
using Records = std::vector<Record>;

// No test here creates a view with this id. It is only passed along, since the failing server
// method or the connection check decides the answer before a real view would matter.
constexpr Mgr::ViewId kView = 5;
const Records kOffline{{5, "BrkAppMgr", 218}};

// What an operation works on: a server document and a host drawing.
struct Drawing {
    // The struct only borrows the manager and the host document. It is rebuilt for each test, and
    // the row's lambda must not keep a reference to it beyond the call.
    Mgr& mgr;
    Mgr::DocId doc;
    KoApDocument* host;
    // True in the test with a server, false in the one without. Only wrapper() reads it, to pass
    // it on, so rows that never ask for a wrapper behave the same for either value.
    bool connected;

    KoDbDatabase* database() const { return host->database(); }
    // Looks the layout up on each call in the host drawing's own database. It needs no server, so
    // createSheet and findCorrectSheet can build their arguments in the offline test too.
    KoDbObjectId layout() const {
        return kodbLayoutManager()->findLayoutNamed(L"Layout1", database());
    }
    // The drawing's wrapper, with a server document of its own once connected.
    KoCvBdrWrapper* wrapper() const {
        // This is a lookup with a side effect, as it may create the wrapper. One row calls it for
        // that effect alone and drops the result.
        return KoCvBrkAppMgr::msServerMgr.bdrWrapper(database(), true, connected);
    }
};

// Rows are filled by position in braces, so a new member has to go after the existing ones or
// every initialiser shifts. The two offline members come last because they have defaults, which
// lets row() stop after run.
struct Row {
    const char* name;
    int position; // of the server method made to fail; 0: none
    // Counted from 1 over the whole test, setup included. A method that the setup calls as well
    // therefore needs a higher number here, as the addNewDrawingDocument row shows.
    int call;     // the call of that method that fails
    // The status expected with a server running. It can differ from the code in the records:
    // createBriskenProjectedView answers 57 while its only record carries 43.
    int status;
    Records records;
    std::function<S(const Drawing&)> run;
    // Without a client; most answer the connection check's 5 with its record.
    int offlineStatus = 5;
    // An empty list means that the operation must leave no record at all, not that records go
    // unchecked.
    Records offlineRecords = kOffline;
};

// GoogleTest finds this overload through the namespace of Row, so the two have to stay together. A
// failing case then shows the operation's name instead of a dump of the object's bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

Records at(int code, int line) {
    return {{code, "BrkAppMgr", line}};
}

const KoGePoint3d kPoint(1, 2, 3);

// Fixes the failing call at 1 and leaves both offline members at their defaults, status 5 with
// kOffline. A row that needs another call number is written as a plain Row, and one with another
// offline answer goes through withOffline.
Row row(const char* name, int position, int status, Records records,
        std::function<S(const Drawing&)> run) {
    return {name, position, 1, status, std::move(records), std::move(run)};
}

// Works on its own copy of the row and changes the offline half only; the position, status and
// records for the running server stay as row() set them.
Row withOffline(Row base, int status, Records records) {
    base.offlineStatus = status;
    base.offlineRecords = std::move(records);
    return base;
}

// Read a row as name, server method, status and records. For getActiveSheetId, method 74 fails,
// the answer must be 25, and the one record must be {25, "BrkAppMgr", 403}. Moving code in that
// source file shifts its line numbers and so breaks rows here. Position 0 means that no fault is
// set and the operation answers by itself. The marshalling rows do this with a null pointer, yet
// without a client they still answer 5, so their connection check comes first.
const Row kRows[] = {
    // A null cookie pointer cannot take the stream.
    row("addMarshalInterThreadDrawingManager", 0, 114, {{114, "", 0}},
        [](const Drawing& d) { return d.mgr.addMarshalInterThreadDrawingManager(nullptr); }),
    row("releaseMarshalInterThreadDrawingManager", 0, 0, {},
        [](const Drawing& d) { return d.mgr.releaseMarshalInterThreadDrawingManager(nullptr); }),
    row("getDrawingViewDataById", 10, 53, {},
        [](const Drawing& d) {
            kobk::ViewData data;
            return d.mgr.getDrawingViewDataById(d.doc, kView, false, data, nullptr);
        }),
    row("getActiveSheetId", 74, 25, at(25, 403),
        [](const Drawing& d) {
            Mgr::SheetId sheet = 0;
            return d.mgr.getActiveSheetId(d.doc, sheet, nullptr);
        }),
    row("createSheet", 76, 51, {},
        [](const Drawing& d) {
            Mgr::SheetId sheet = 0;
            // A failure of method 76 gives 51 and no record. The findCorrectSheet row at the end
            // of the table fails the same method and expects the same result.
            return d.mgr.createSheet(d.doc, d.layout(), sheet, nullptr);
        }),
    row("openCachedDrawingDoc", 36, 13, at(13, 916),
        [](const Drawing& d) {
            Mgr::DocId doc = 0;
            return d.mgr.openCachedDrawingDoc(KoString(L"cached.kbdr"), true, doc);
        }),
    row("setVornDWG", 7, 26, at(26, 417),
        [](const Drawing& d) { return d.mgr.setVornDWG(d.doc, true); }),
    row("isVornDWG", 8, 26, at(26, 428),
        [](const Drawing& d) {
            bool host = false;
            return d.mgr.isVornDWG(d.doc, host);
        }),
    row("addBaseView", 9, 56, at(56, 460),
        [](const Drawing& d) {
            Mgr::ViewId view = 0;
            return d.mgr.addBaseView(d.doc, 1, kobk::ViewData(), view);
        }),
    row("updateView", 13, 60, {},
        [](const Drawing& d) { return d.mgr.updateView(d.doc, {kView}, nullptr); }),
    row("addProjectedView", 12, 57, at(57, 485),
        [](const Drawing& d) {
            Mgr::ViewId view = 0;
            return d.mgr.addProjectedView(d.doc, kView, 1, kPoint, view, nullptr);
        }),
    row("editView", 11, 27, at(27, 514),
        [](const Drawing& d) { return d.mgr.editView(d.doc, kView, kobk::ViewData(), nullptr); }),
    row("isViewDirty", 18, 28, at(28, 555),
        [](const Drawing& d) {
            bool dirty = false;
            return d.mgr.isViewDirty(d.doc, kView, dirty);
        }),
    row("moveView", 14, 29, at(29, 568),
        [](const Drawing& d) { return d.mgr.moveView(d.doc, kView, KoGePoint2d(1, 2)); }),
    row("rotateView", 15, 30, at(30, 582),
        [](const Drawing& d) { return d.mgr.rotateView(d.doc, kView, 0.5, nullptr); }),
    row("breakViewAlignment", 16, 67, at(67, 596),
        [](const Drawing& d) { return d.mgr.breakViewAlignment(d.doc, kView); }),
    row("createViewAlignment", 17, 67, at(67, 610),
        [](const Drawing& d) { return d.mgr.createViewAlignment(d.doc, kView, 6, true); }),
    row("createViewShadedImage", 23, 69, at(69, 624),
        [](const Drawing& d) {
            KoDbExtents box;
            KoString message;
            return d.mgr.createViewShadedImage(d.doc, kView, 0, 96, KoString(L"x.kimg"), box,
                                               message, nullptr);
        }),
    row("isDrawingViewResolved", 21, 31, at(31, 642),
        [](const Drawing& d) {
            // The output variables in these lambdas only give the operation somewhere to write.
            // Their values are not compared, so the table pins the status and the records and
            // nothing else.
            bool resolved = false;
            return d.mgr.isDrawingViewResolved(d.doc, kView, resolved);
        }),
    row("getUnresolvedFilesCount", 27, 32, at(32, 658),
        [](const Drawing& d) {
            std::uint32_t count = 0;
            return d.mgr.getUnresolvedFilesCount(d.doc, count);
        }),
    row("isDWGBodyLoaded", 26, 1, at(1, 671),
        [](const Drawing& d) {
            bool loaded = false;
            return d.mgr.isDWGBodyLoaded(d.doc, loaded, nullptr);
        }),
    row("loadDWGBody", 25, 1, at(1, 683),
        [](const Drawing& d) { return d.mgr.loadDWGBody(d.doc, KoString(L"body.sab"), nullptr); }),
    row("setModelSpaceDirty", 24, 1, at(1, 695),
        [](const Drawing& d) { return d.mgr.setModelSpaceDirty(d.doc, true, nullptr); }),
    row("getModelRepInfos", 28, 87, at(87, 716),
        [](const Drawing& d) {
            kobk::KoDbModelRepInfos infos;
            return d.mgr.getModelRepInfos(KoString(L"part.kmodel"), infos);
        }),
    row("getOutOfDateReferences", 29, 10, at(10, 735),
        [](const Drawing& d) {
            KoArray<KoString> names;
            return d.mgr.getOutOfDateReferences(d.doc, {kView}, names);
        }),
    row("getViewSourceDocInfo", 30, 88, at(88, 770),
        [](const Drawing& d) {
            kobk::ViewSourceDocInfo info;
            return d.mgr.getViewSourceDocInfo(KoString(L"part.kmodel"), info);
        }),
    row("getModelBBox", 31, 11, {},
        [](const Drawing& d) {
            // A failure of method 31 gives status 11 without any record, so the status is all that
            // the caller gets to see.
            KoDbExtents box;
            return d.mgr.getModelBBox(d.doc, kView, box);
        }),
    row("setShadedViewOption", 32, 33, at(33, 800),
        [](const Drawing& d) { return d.mgr.setShadedViewOption(0xFFFFFF, 96, nullptr); }),
    row("setViewCameraInfo", 33, 71, {},
        [](const Drawing& d) {
            // The camera lives on the lambda's stack and is lent to the call. As for getModelBBox,
            // the failure is expected to leave no record.
            KoDbViewRepCamera camera(kPoint, KoGePoint3d(), KoGeVector3d(0, 1, 0));
            return d.mgr.setViewCameraInfo(d.doc, kView, KoDbViewRep::ViewOrientType{0}, camera);
        }),
    row("getMemberFile", 34, 34, at(34, 835),
        [](const Drawing& d) {
            KoString member;
            return d.mgr.getMemberFile(KoString(L"a"), KoString(L"b"), KoString(L"c"), member);
        }),
    row("disableGlobalStyles", 35, 12, at(12, 853),
        [](const Drawing& d) { return d.mgr.disableGlobalStyles(true); }),
    row("addSelSet", 37, 35, at(35, 865),
        [](const Drawing& d) { return d.mgr.addSelSet(d.doc, kView, {7}); }),
    row("updateSelSet", 38, 36, at(36, 877),
        [](const Drawing& d) { return d.mgr.updateSelSet(d.doc, kView, {7}); }),
    row("deleteSelSet", 39, 37, at(37, 889),
        [](const Drawing& d) { return d.mgr.deleteSelSet(d.doc, kView); }),
    row("setViewDirty", 19, 38, at(38, 902),
        [](const Drawing& d) { return d.mgr.setViewDirty(d.doc, kView, true); }),
    row("createViewSketch", 40, 72, at(72, 930),
        [](const Drawing& d) {
            std::uint32_t sketch = 0;
            // Empty curves and tags are enough here, because the outcome is set by the failing
            // method and not by the geometry.
            return d.mgr.createViewSketch(d.doc, kView, Mgr::Curves(), Mgr::Tags(), Mgr::Tags(),
                                          sketch, nullptr);
        }),
    row("editViewSketch", 41, 73, at(73, 947),
        [](const Drawing& d) {
            return d.mgr.editViewSketch(d.doc, kView, Mgr::Curves(), Mgr::Tags(), Mgr::Tags(),
                                        false, nullptr);
        }),
    row("isValidSketchForSectionView", 42, 23, at(23, 960),
        [](const Drawing& d) {
            bool valid = false;
            return d.mgr.isValidSketchForSectionView(Mgr::Curves(), valid);
        }),
    row("changeSectionParticipation", 43, 14, at(14, 973),
        [](const Drawing& d) {
            return d.mgr.changeSectionParticipation(d.doc, kView, {7}, 1, true, nullptr);
        }),
    row("addSectionView", 44, 58, at(58, 985),
        [](const Drawing& d) {
            // Adding and editing a section view share status 58. Only the line in the record, 985
            // here and 998 for editSectionView, tells which of them failed.
            Mgr::ViewId view = 0;
            return d.mgr.addSectionView(d.doc, kView, 1, kobk::ViewData(), true, view);
        }),
    row("editSectionView", 45, 58, at(58, 998),
        [](const Drawing& d) {
            return d.mgr.editSectionView(d.doc, kView, kobk::ViewData(), nullptr);
        }),
    row("setDrawingManualUpdate", 46, 15, at(15, 1012),
        [](const Drawing& d) { return d.mgr.setDrawingManualUpdate(d.doc, true); }),
    row("isDrawingManualUpdate", 47, 15, at(15, 1025),
        [](const Drawing& d) {
            bool manual = false;
            return d.mgr.isDrawingManualUpdate(d.doc, manual);
        }),
    row("activateSheet", 48, 16, at(16, 1037),
        [](const Drawing& d) { return d.mgr.activateSheet(d.doc, 1, {kView}, nullptr); }),
    row("isViewBodyStateDirty", 49, 22, at(22, 1049),
        [](const Drawing& d) {
            bool dirty = false;
            return d.mgr.isViewBodyStateDirty(d.doc, kView, dirty, nullptr);
        }),
    row("computeViewBodyOverrides", 50, 17, at(17, 1061),
        [](const Drawing& d) { return d.mgr.computeViewBodyOverrides(d.doc, kView, nullptr); }),
    row("dumpViewBodyOverrides", 51, 18, at(18, 1074),
        [](const Drawing& d) {
            return d.mgr.dumpViewBodyOverrides(d.doc, kView, KoString(L"o.json"),
                                               kobk::QSKVersion{218, 0});
        }),
    row("getBrkQSKVersion", 52, 19, at(19, 1087),
        [](const Drawing& d) {
            kobk::QSKVersion version;
            return d.mgr.getBrkQSKVersion(version);
        }),
    row("getBodyRevisionGuid", 53, 95, at(95, 1100),
        [](const Drawing& d) {
            GUID guid{};
            return d.mgr.getBodyRevisionGuid(d.doc, kView, 7, 0, guid);
        }),
    row("addCurveConstraint", 54, 94, at(94, 1140),
        [](const Drawing& d) {
            // The edge is built from the host drawing's database, which is why both tests open a
            // drawing, even the one without a client. It is a local object, so the pointer is good
            // only until the lambda returns.
            const KoDbEdgeRep edge(d.database(), 3, KoDbEdgeRep::kVisible, nullptr);
            std::int32_t constraint = 0;
            return d.mgr.addCurveConstraint(d.database(), d.doc, kView, 7, &edge, constraint);
        }),
    row("getCurve", 55, 94, at(94, 1157),
        [](const Drawing& d) {
            KoGeCurve3d* curve = nullptr;
            return d.mgr.getCurve(d.wrapper(), kView, 1, curve);
        }),
    row("removeCurveConstraint", 56, 94, at(94, 1177),
        [](const Drawing& d) { return d.mgr.removeCurveConstraint(d.doc, kView, 1); }),
    row("getEdgeIds", 57, 96, at(96, 1190),
        [](const Drawing& d) {
            std::uint64_t value = 0;
            std::vector<std::int32_t> ids;
            return d.mgr.getEdgeIds(d.doc, kView, 1, value, ids);
        }),
    row("updateConfigurations", 61, 97, at(97, 1203),
        [](const Drawing& d) { return d.mgr.updateConfigurations(d.doc); }),
    row("addDetailView", 58, 59, at(59, 1216),
        [](const Drawing& d) {
            Mgr::ViewId view = 0;
            return d.mgr.addDetailView(d.doc, kView, kobk::ViewData(), Mgr::Points(), view);
        }),
    row("editDetailView", 59, 74, at(74, 1228),
        [](const Drawing& d) {
            return d.mgr.editDetailView(d.doc, kView, kobk::ViewData(), nullptr);
        }),
    row("editDetailViewBoundary", 60, 74, at(74, 1240),
        [](const Drawing& d) {
            // Shares status 74 with editDetailView; the record's line is 1240 here and 1228 there.
            return d.mgr.editDetailViewBoundary(d.doc, kView, Mgr::Points(), kobk::ViewEnums::kFenceCircular,
                                                false);
        }),
    row("setBodyHiddenLines", 62, 20, at(20, 1252),
        [](const Drawing& d) {
            // The empty braces set the enum to zero, so the call never receives an indeterminate
            // value. The constraint status in the next row is set up the same way.
            KoDbViewRep::ViewStyleType style{};
            return d.mgr.setBodyHiddenLines(d.doc, kView, {7}, true, true, style, nullptr);
        }),
    row("getCurveConstraintStatus", 63, 21, at(21, 1265),
        [](const Drawing& d) {
            kobk::ViewEnums::EConstraintStatus status{};
            return d.mgr.getCurveConstraintStatus(d.doc, kView, 1, status);
        }),
    row("getViewStandardSetting", 64, 39, at(39, 1277),
        [](const Drawing& d) {
            std::uint32_t flags = 0;
            return d.mgr.getViewStandardSetting(d.doc, flags);
        }),
    row("setViewStandardSetting", 65, 40, at(40, 1289),
        [](const Drawing& d) { return d.mgr.setViewStandardSetting(d.doc, 0x0F); }),
    row("setFaceId", 66, 98, at(98, 1301),
        [](const Drawing& d) { return d.mgr.setFaceId(d.doc, kView, 1, 2); }),
    row("getDrawingReferences", 68, 41, at(41, 1314),
        [](const Drawing& d) {
            std::vector<kobk::DrawingReference> references;
            return d.mgr.getDrawingReferences(d.doc, {1}, references);
        }),
    row("reverseSectionViewCutter", 67, 99, at(99, 1322),
        [](const Drawing& d) {
            bool reversed = false;
            return d.mgr.reverseSectionViewCutter(d.doc, kView, reversed);
        }),
    row("setDocumentDirty", 70, 101, at(101, 1486),
        [](const Drawing& d) { return d.mgr.setDocumentDirty(d.doc, true); }),
    row("fixupBodyOccInfo", 71, 102, at(102, 1502),
        [](const Drawing& d) { return d.mgr.fixupBodyOccInfo(d.doc, KoString(L"occ")); }),
    row("loadBriskenServerDlls", 73, 3, at(3, 1514),
        [](const Drawing& d) { return d.mgr.loadBriskenServerDlls(); }),
    row("copyView", 78, 64, at(64, 1538),
        [](const Drawing& d) {
            // Here copyView with method 78 stands before deleteView with method 77. The rows
            // follow the class and not the server's numbering, so the position has to be read from
            // each row and cannot be counted on from the row above.
            Mgr::ViewId view = 0;
            return d.mgr.copyView(d.doc, 1, kView, view, nullptr);
        }),
    row("deleteView", 77, 63, at(63, 1526),
        [](const Drawing& d) { return d.mgr.deleteView(d.doc, kView, nullptr); }),
    row("getDrawingDocName", 79, 48, at(48, 1550),
        [](const Drawing& d) {
            // Status 48 is common to the operations on the drawing document itself: name, close,
            // save, version and revision id. Each of them has its own line, from 1550 for this one
            // to 1623 for the revision id, so a wrong line would point support at the wrong
            // operation.
            KoString name;
            return d.mgr.getDrawingDocName(d.doc, name, nullptr);
        }),
    row("setDrawingDocName", 80, 48, at(48, 1562),
        [](const Drawing& d) {
            return d.mgr.setDrawingDocName(d.doc, KoString(L"named.kbdr"), nullptr);
        }),
    row("closeDrawingDoc", 82, 48, at(48, 1574),
        [](const Drawing& d) { return d.mgr.closeDrawingDoc(d.doc, false, nullptr); }),
    row("saveDrawingDoc", 83, 48, at(48, 1586),
        [](const Drawing& d) { return d.mgr.saveDrawingDoc(d.doc, nullptr); }),
    // The first call made the test's own document.
    Row{"addNewDrawingDocument", 84, 2, 54, at(54, 1599),
        [](const Drawing& d) {
            // Failing call 1 instead would stop the test at its own assertion on the setup
            // document, before this lambda ever ran. This second document is the one that has to
            // fail with 54.
            Mgr::DocId doc = 0;
            return d.mgr.addNewDrawingDocument(KoString(L"second"), true, doc, nullptr);
        }},
    row("getDrawingDocVersion", 85, 48, at(48, 1611),
        [](const Drawing& d) {
            std::int32_t version = 0;
            return d.mgr.getDrawingDocVersion(d.doc, version, nullptr);
        }),
    row("getDrawingDocDatabaseRevisionId", 75, 48, at(48, 1623),
        [](const Drawing& d) {
            KoString revision;
            return d.mgr.getDrawingDocDatabaseRevisionId(d.doc, revision, nullptr);
        }),
    row("getCameraInfoFromView", 10, 44, at(44, 1637),
        [](const Drawing& d) {
            // Reads the camera through method 10, the one behind getDrawingViewDataById, but
            // reports the failure with a status and a record of its own.
            KoGePoint3d eye, target;
            KoGeVector3d up;
            return d.mgr.getCameraInfoFromView(d.doc, kView, eye, target, up, nullptr);
        }),
    row("deleteSheet", 87, 61, at(61, 1654),
        [](const Drawing& d) { return d.mgr.deleteSheet(d.doc, 1, true, nullptr); }),
    row("isViewScaleFromBase", 112, 108, at(108, 1666),
        [](const Drawing& d) {
            bool fromBase = false;
            return d.mgr.isViewScaleFromBase(d.doc, kView, fromBase, nullptr);
        }),
    row("getViewScale", 113, 109, at(109, 1678),
        [](const Drawing& d) {
            double scale = 0.0;
            return d.mgr.getViewScale(d.doc, kView, scale, nullptr);
        }),
    // The server keeps no project properties: no check, no call.
    withOffline(row("getProjectProperties", 0, 0, {},
                    [](const Drawing& d) {
                        // With position 0 and an empty offline list, both tests expect status 0
                        // and no records. This is the only row that succeeds without a client.
                        void* properties = nullptr;
                        return d.mgr.getProjectProperties(KoString(L"p"), properties);
                    }),
                0, {}),
    row("setViewCenterPoint", 88, 42, at(42, 1696),
        [](const Drawing& d) { return d.mgr.setViewCenterPoint(d.doc, kView, kPoint, nullptr); }),
    row("getSheetName", 90, 51, at(51, 1708),
        [](const Drawing& d) {
            KoString name;
            return d.mgr.getSheetName(d.doc, 1, name, nullptr);
        }),
    row("getViewName", 89, 53, at(53, 1720),
        [](const Drawing& d) {
            KoString name;
            return d.mgr.getViewName(d.doc, kView, name, nullptr);
        }),
    row("getViewCenterPoint", 91, 43, at(43, 1732),
        [](const Drawing& d) {
            // The record {43, 1732} turns up again in the createBriskenProjectedView row, which
            // fails through this operation. If the line moves, both rows have to change.
            KoGePoint2d centre;
            return d.mgr.getViewCenterPoint(d.doc, kView, centre, nullptr);
        }),
    row("getDrawingViews", 92, 52, at(52, 1744),
        [](const Drawing& d) {
            Mgr::ViewIds views;
            return d.mgr.getDrawingViews(d.doc, 1, views, nullptr);
        }),
    row("getHoleFeatureData", 81, 100, at(100, 1342),
        [](const Drawing& d) {
            const KoDbEdgeRep edge(d.database(), 3, KoDbEdgeRep::kVisible, nullptr);
            kobk::HoleFeatureData data;
            return d.mgr.getHoleFeatureData(d.doc, kView, 7, &edge, data, nullptr);
        }),
    row("getThreadFeatureData", 93, 100, at(100, 1363),
        [](const Drawing& d) {
            const KoDbEdgeRep edge(d.database(), 3, KoDbEdgeRep::kThread, nullptr);
            kobk::ThreadFeatureData data;
            return d.mgr.getThreadFeatureData(d.doc, kView, 7, &edge, data, nullptr);
        }),
    row("startTransaction", 94, 81, at(81, 1377),
        [](const Drawing& d) {
            // From here to clearAllTransactions the rows share status 81, so the line is the only
            // thing that identifies the operation: 1377 for starting a transaction, 1389 for
            // aborting one, 1401 for ending one.
            std::uint32_t transaction = 0;
            return d.mgr.startTransaction(d.doc, KoString(L"edit"), transaction, nullptr);
        }),
    row("abortTransaction", 95, 81, at(81, 1389),
        [](const Drawing& d) { return d.mgr.abortTransaction(d.doc, 1, nullptr); }),
    row("endTransaction", 96, 81, at(81, 1401),
        [](const Drawing& d) { return d.mgr.endTransaction(d.doc, 1, nullptr); }),
    row("mergePreviousTransaction", 100, 81, at(81, 1413),
        [](const Drawing& d) { return d.mgr.mergePreviousTransaction(d.doc, 1, nullptr); }),
    row("getActiveBrkProject", 97, 81, at(81, 1425),
        [](const Drawing& d) {
            KoString name;
            bool flag = false;
            return d.mgr.getActiveBrkProject(name, flag, nullptr);
        }),
    row("getFullDocumentName", 98, 81, at(81, 1437),
        [](const Drawing& d) {
            KoString full;
            return d.mgr.getFullDocumentName(KoString(L"a"), KoString(L"b"), full, nullptr);
        }),
    row("refreshAllDocuments", 99, 81, at(81, 1449),
        [](const Drawing& d) { return d.mgr.refreshAllDocuments(nullptr); }),
    row("clearAllTransactions", 110, 81, at(81, 1461),
        [](const Drawing& d) { return d.mgr.clearAllTransactions(nullptr); }),
    row("isConnectionAlive", 111, 5, at(5, 1474),
        [](const Drawing& d) { return d.mgr.isConnectionAlive(nullptr); }),
    // The composites pass the failure of the operation they called on, after
    // its own record.
    withOffline(row("createBriskenProjectedView", 91, 57, at(43, 1732),
                    [](const Drawing& d) {
                        // The fault is set on method 91, the one behind getViewCenterPoint. The
                        // composite turns that inner failure into its own 57 and adds no record,
                        // so the list holds just the inner {43, 1732}. Without a client the inner
                        // call stops at the connection check, and the answer is still 57, now with
                        // the record of 5.
                        KoDbViewRepInfo info;
                        info.setParentViewBriskenId(kView);
                        Mgr::ViewId view = 0;
                        return d.mgr.createBriskenProjectedView(&info, d.wrapper(),
                                                                KoCorvaneObj::kRight, d.doc,
                                                                nullptr, view);
                    }),
                57, kOffline),
    withOffline(row("editBriskenView", 11, 27, {{27, "BrkAppMgr", 514}, {65, "", 0}},
                    [](const Drawing& d) {
                        d.wrapper();
                        KoDbViewRepInfo info;
                        info.setDatabase(d.database());
                        return d.mgr.editBriskenView(&info, kView, nullptr);
                    }),
                27, {{5, "BrkAppMgr", 218}, {65, "", 0}}),
    withOffline(row("syncShadedViewOptionToBrisken", 32, 118, at(33, 800),
                    [](const Drawing& d) {
                        // Built on setShadedViewOption, whose record {33, 800} stays on the stack
                        // while the caller gets 118. The answer is 118 without a client as well,
                        // so only the record shows which of the two causes it was.
                        return d.mgr.syncShadedViewOptionToBrisken(d.database(), nullptr,
                                                                   KoDbObjectId());
                    }),
                118, kOffline),
    row("findCorrectSheet", 76, 51, {},
        [](const Drawing& d) {
            // Reaches createSheet's server method for the layout, so it fails as that row does,
            // with 51 and no record.
            Mgr::SheetId sheet = 0;
            return d.mgr.findCorrectSheet(d.layout(), sheet, true, d.doc, nullptr);
        }),
};

// Joins the server fixture, which supplies manager() and errorRecords(), with one Row per test.
// Each row therefore runs twice, once in each test below, with a fixture object of its own every
// time.
class DrawingMgrStatusTableTest : public AppMgrServerTest,
                                  public ::testing::WithParamInterface<Row> {
protected:
    // Opens the document anew on every call, so a test calls it once and keeps the pointer in its
    // Drawing. Neither test closes or deletes the document.
    KoApDocument* hostDrawing() { return koDocManagerPtr()->openDocument(L"table.dwg"); }
};

// The order of the steps matters. The fault has to be in place before initialize starts the
// server, the setup document must still succeed, and the error stack is emptied last, so that only
// the operation's own records are compared.
TEST_P(DrawingMgrStatusTableTest, AFailingServerMethodGivesTheStatusAndItsRecords) {
    const Row& r = GetParam();
    // Position 0 names no server method, so the server then runs without any fault.
    if (r.position != 0)
        kotest::setServerFaults({{kotest::ServerInterface::drawingManager, r.position, r.call,
                                  kotest::ServerAction::fail}});
    manager().initialize();
    // The return value of initialize is not looked at; this check decides whether there is a
    // client. Without it a failed start would show up as a confusing 5 in every row.
    ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
    Mgr& drawings = manager().drawingMgr();
    Mgr::DocId doc = 0;
    // Counts as the first call of method 84, and has to succeed even in the row that makes this
    // same method fail.
    ASSERT_EQ(drawings.addNewDrawingDocument(KoString(L"Drawing1"), true, doc, nullptr), 0);
    const Drawing drawing{drawings, doc, hostDrawing(), true};
    // Starting the server, making the document and opening the drawing may leave records. They
    // have to go before the run, since the whole list is compared afterwards.
    KoCv::errorStack().clear();
    EXPECT_EQ(r.run(drawing), r.status);
    EXPECT_EQ(errorRecords(), r.records);
}

TEST_P(DrawingMgrStatusTableTest, WithoutAClientAnswersTheConnectionCheck) {
    // Nothing has called initialize, so there is no client. Document id 1 is made up and never
    // reaches a server, but the host drawing is real, because some rows need its database or
    // layout to build their arguments.
    const Drawing drawing{manager().drawingMgr(), 1, hostDrawing(), false};
    KoCv::errorStack().clear();
    EXPECT_EQ(GetParam().run(drawing), GetParam().offlineStatus);
    EXPECT_EQ(errorRecords(), GetParam().offlineRecords);
}

// The row's name becomes the last part of the test's name, so a single operation can be picked
// with a filter. GoogleTest requires these names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, DrawingMgrStatusTableTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
