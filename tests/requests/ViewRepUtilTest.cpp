// The layout listings, member paths, viewports and dimensions of the view-rep
// utilities on drawings of the object library, and the member
// representations and body overrides against the stand-in server.

#include "ViewRepServerFixture.h"

#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "kodb/KoDbDimAssoc.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/testing.h"
#include "requests/KoCvViewRepUtil.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepBodyManagerUtil.h"
#include "velmirobj/KoDbViewRepProjectedHolder.h"
#include "velmirobj/testing.h"

#include <fstream>
#include <iterator>

namespace {

using testviews::Segment;

// Copies the array into a vector so that EXPECT_EQ can compare contents and order in one step.
std::vector<KoDbObjectId> ids(const KoDbObjectIdArray& array) {
    return std::vector<KoDbObjectId>(array.begin(), array.end());
}

KoDbObjectIdArray array(std::initializer_list<KoDbObjectId> list) {
    KoDbObjectIdArray out;
    for (const KoDbObjectId& id : list)
        out.append(id);
    return out;
}

// The view is open only inside this function, so callers can go on to open it in another mode.
KoDbObjectId viewportOf(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    return viewRep->viewportId();
}

// A drawing with a wrapper of the server manager but no server document.
class ViewRepUtilTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_NE(KoCvBrkAppMgr::msServerMgr.bdrWrapper(&db, true, false), nullptr);
    }
    // The manager is static and outlives the fixture's drawing, so the wrapper goes before db
    // does. After the layout test, which destroys the wrapper itself, this call comes a second
    // time.
    void TearDown() override {
        KoCvBrkAppMgr::msServerMgr.destroyBdrWrapper(&db);
        PlatformTest::TearDown();
    }

    KoDbViewRepModelSpaceViewMgr& manager() {
        return *KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&db);
    }

    // An empty view gets a block without segments, any other a single segment from the origin to x
    // = 1. Both flags are written to the manager each time, and the block carries server view id
    // 0.
    KoDbObjectId modelSpaceView(bool dirty, bool unresolved, bool empty,
                                const KoDbObjectId& parent = KoDbObjectId::kNull) {
        const KoDbObjectId id = testviews::make(
            testviews::info(&db, KoDbViewRep::kModelSpace, parent),
            testviews::blockBytes(0, empty ? std::vector<Segment>{}
                                           : std::vector<Segment>{{{0, 0, 0}, {1, 0, 0}}}));
        manager().setViewDirty(id, dirty);
        manager().setViewUnresolved(id, unresolved);
        return id;
    }

    KoDbDatabase db;
};

TEST_F(ViewRepUtilTest, LayoutListingNeedsALayoutWithABlockInADrawingWithAServerDocument) {
    KoDbObjectId layout2, block2;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Layout2", layout2, block2, &db), Vorn::eOk);
    const KoDbObjectId first = testviews::make(&db, KoDbViewRep::kFile);
    // This view sits on Layout2 and must not show up when the default layout is listed.
    testviews::make(testviews::info(&db, KoDbViewRep::kFile, KoDbObjectId::kNull, layout2),
                    testviews::blockBytes(0, {}));
    const KoDbObjectId second = testviews::make(&db, KoDbViewRep::kModelSpace);
    KoDbObjectId blockless;
    // This layout is added directly and not through the layout manager, so it has no block and its
    // listing answers eInvalidId. The drawing takes the object over; it is closed here, not
    // deleted.
    auto* layout = new KoDbLayout;
    ASSERT_EQ(db.addKoDbObject(blockless, layout), Vorn::eOk);
    layout->close();

    // The first view is already in the array and must still come out only once.
    KoDbObjectIdArray listed = array({first});
    EXPECT_EQ(KoCvViewRepUtil::viewRepIdsOnLayout(testviews::layoutNamed(&db), listed), Vorn::eOk);
    EXPECT_EQ(ids(listed), (std::vector<KoDbObjectId>{first, second}));
    EXPECT_EQ(KoCvViewRepUtil::viewRepIdsOnLayout(KoDbObjectId::kNull, listed), Vorn::eRefused);
    EXPECT_EQ(KoCvViewRepUtil::viewRepIdsOnLayout(blockless, listed), Vorn::eInvalidId);
    // Layout2 is a valid layout with a block, so the refused open is the only reason for this
    // status. It differs from the ones for a null id and for a missing block.
    kotest::setOpenRefused(layout2, true);
    EXPECT_EQ(KoCvViewRepUtil::viewRepIdsOnLayout(layout2, listed), Vorn::eOpenFailed);
    kotest::setOpenRefused(layout2, false);

    KoCvBrkAppMgr::msServerMgr.destroyBdrWrapper(&db);
    // Filled again so that the check shows the array being emptied. The status is still eOk, so a
    // caller cannot tell this case from an empty layout by the status.
    listed = array({first});
    EXPECT_EQ(KoCvViewRepUtil::viewRepIdsOnLayout(testviews::layoutNamed(&db), listed), Vorn::eOk);
    EXPECT_TRUE(listed.isEmpty()) << "a drawing without server document lists none";
}

TEST_F(ViewRepUtilTest, ByDirtyStateListsResolvedViewsOfThatStateAndEveryResolvedEmptyOne) {
    const KoDbObjectId clean = modelSpaceView(false, false, false);
    const KoDbObjectId dirty = modelSpaceView(true, false, false);
    const KoDbObjectId emptyClean = modelSpaceView(false, false, true);
    const KoDbObjectId emptyDirty = modelSpaceView(true, false, true);
    // Makes four unresolved views, one for each mix of dirty and empty. None of them may appear in
    // either listing.
    for (bool lost : {false, true})
        for (bool empty : {false, true})
            modelSpaceView(lost, true, empty);
    const KoDbObjectId layout = testviews::layoutNamed(&db);
    // The layout's own id serves as an entry that no view can match; that it survives shows that
    // this listing appends.
    KoDbObjectIdArray listed = array({layout});
    EXPECT_EQ(KoCvViewRepUtil::viewsOnLayoutByDirtyState(layout, false, listed), Vorn::eOk);
    // A view with content is listed only when its flag matches, so dirty is missing here. Both
    // empty views appear here and again in the dirty listing, whatever their flag.
    EXPECT_EQ(ids(listed), (std::vector<KoDbObjectId>{layout, clean, emptyClean, emptyDirty}));
    // The listing appends, so the earlier results have to go before the second query is compared.
    listed.removeAll();
    EXPECT_EQ(KoCvViewRepUtil::viewsOnLayoutByDirtyState(layout, true, listed), Vorn::eOk);
    EXPECT_EQ(ids(listed), (std::vector<KoDbObjectId>{dirty, emptyClean, emptyDirty}));
    EXPECT_EQ(KoCvViewRepUtil::viewsOnLayoutByDirtyState(KoDbObjectId::kNull, true, listed),
              Vorn::eRefused);
}

TEST_F(ViewRepUtilTest, ProvisionalIdsAreThoseOfTheFirstBodyWithAHolder) {
    // The fourth value of each segment is the body id, so body 7 comes first and body 9 second.
    // The holders are looked up by these ids below.
    const KoDbObjectId view =
        testviews::make(testviews::info(&db, KoDbViewRep::kModelSpace),
                        testviews::blockBytes(0, {Segment{{0, 0, 0}, {1, 0, 0}, true, 7, 1},
                                                  Segment{{0, 1, 0}, {1, 1, 0}, true, 9, 2}}));
    // Finds the body's holder through the view's body manager and opens it for write. The ASSERT
    // inside leaves only this lambda, not the test.
    auto setProvisional = [&](std::uint64_t body, bool provisional) {
        KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
        KoDbObjectPointer<KoDbViewRepProjectedHolder> holder(
            viewRep->impViewRep()->bodyManager()->projectedHolderId(body), KoDbOpenMode::kForWrite);
        ASSERT_EQ(holder->setHasProvisionalPersSubentIds(provisional), Vorn::eOk);
    };
    // Only the second body is flagged at this point. The answer stays false because the first body
    // with a holder, 7, decides alone.
    setProvisional(9, true);
    EXPECT_FALSE(KoCvViewRepUtil::viewHasProvisionalPersSubentIds(view));
    setProvisional(7, true);
    EXPECT_TRUE(KoCvViewRepUtil::viewHasProvisionalPersSubentIds(view));
    // An empty view has no body to ask and answers false.
    EXPECT_FALSE(
        KoCvViewRepUtil::viewHasProvisionalPersSubentIds(modelSpaceView(false, false, true)));
    // Body 7 is still flagged, so false can also mean that the view did not open.
    kotest::setOpenRefused(view, true);
    EXPECT_FALSE(KoCvViewRepUtil::viewHasProvisionalPersSubentIds(view));
}

TEST_F(ViewRepUtilTest, MemberParentFilePathCutsTheMemberFolderOfModelFileViewsOnly) {
    struct Case {
        const wchar_t* full;
        const wchar_t* member;
        KoDbViewRep::SourceType source;
        const wchar_t* expected;
    };
    // The last path part is dropped and its extension put on the folder: D:\a\Fac\M1.part loses
    // \M1.part, and D:\a\Fac gets .part. A name with no folder before it stays whole. In
    // D:\a.b\Fac the last part has no extension, so the result is D:\a.b; the dot in a folder name
    // does not count. That row also shows that the member name is not compared with the file name.
    const Case cases[] = {
        {L"D:\\a\\Fac\\M1.part", L"M1", KoDbViewRep::kFile, L"D:\\a\\Fac.part"},
        {L"/models/fac/m1.kmodel", L"m1", KoDbViewRep::kFile, L"/models/fac.kmodel"},
        {L"D:\\a\\Fac\\M1.part", L"", KoDbViewRep::kFile, L"D:\\a\\Fac\\M1.part"},
        {L"D:\\a\\Fac\\M1.part", L"M1", KoDbViewRep::kMerrow, L"D:\\a\\Fac\\M1.part"},
        {L"D:\\a\\Fac\\M1.part", L"M1", KoDbViewRep::kModelSpace, L"D:\\a\\Fac\\M1.part"},
        {L"M1.part", L"M1", KoDbViewRep::kFile, L"M1.part"},
        {L"\\M1.part", L"M1", KoDbViewRep::kFile, L"\\M1.part"},
        {L"D:\\a.b\\Fac", L"M1", KoDbViewRep::kFile, L"D:\\a.b"},
        {L"", L"M1", KoDbViewRep::kFile, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::toUtf8(c.full));
        KoDbViewRepInfo info;
        info.setFullFileName(c.full);
        info.setMemberName(c.member);
        info.setSourceType(c.source);
        // Starts with other text so that a path left unwritten would be noticed, also in the row
        // that expects an empty result.
        KoString path(L"before");
        EXPECT_EQ(KoCvViewRepUtil::memberParentFilePath(&info, path), Vorn::eOk);
        EXPECT_EQ(path.str(), c.expected);
    }
    KoString path;
    EXPECT_EQ(KoCvViewRepUtil::memberParentFilePath(nullptr, path), Vorn::eLayoutScanFailed);
}

TEST_F(ViewRepUtilTest, ViewportsAndDimensionsOfAViewAndAllItsDescendants) {
    // The tree is base with projected and sibling below it, and section below projected. The view
    // called other stands alone and must be left out of both results.
    const KoDbObjectId base = modelSpaceView(false, false, false);
    const KoDbObjectId projected = modelSpaceView(false, false, false, base);
    const KoDbObjectId section = modelSpaceView(false, false, false, projected);
    const KoDbObjectId sibling = modelSpaceView(false, false, false, base);
    const KoDbObjectId other = modelSpaceView(false, false, false);
    // The viewport of projected is there beforehand, so it keeps its place and is not added again.
    // The rest follow depth first: base, section, sibling.
    KoDbObjectIdArray viewports = array({viewportOf(projected)});
    EXPECT_EQ(KoCvViewRepUtil::viewportIdsOfViewAndChildren(base, viewports), Vorn::eOk);
    EXPECT_EQ(ids(viewports),
              (std::vector<KoDbObjectId>{viewportOf(projected), viewportOf(base),
                                         viewportOf(section), viewportOf(sibling)}));
    EXPECT_EQ(KoCvViewRepUtil::viewportIdsOfViewAndChildren(KoDbObjectId::kNull, viewports),
              Vorn::eRefused);

    std::vector<KoDbObjectId> associations;
    // Gives base two associations, section one and the unrelated view one, in that order; the
    // counts below follow it.
    for (const KoDbObjectId& view : {base, base, section, other}) {
        auto* association = new KoDbDimAssoc;
        KoDbObjectId id;
        ASSERT_EQ(db.addKoDbObject(id, association), Vorn::eOk);
        EXPECT_EQ(association->setViewportId(viewportOf(view)), Vorn::eOk);
        association->close();
        associations.push_back(id);
    }
    // An association that does not open is passed over without failing the call, and those after
    // it are still updated.
    kotest::setOpenRefused(associations[1], true);
    EXPECT_EQ(KoCvViewRepUtil::updateDimAssocsOfView(base), Vorn::eOk);
    // Lifted before the loop, which has to open this association to read its count.
    kotest::setOpenRefused(associations[1], false);
    std::vector<int> updates;
    for (const KoDbObjectId& id : associations) {
        KoDbObjectPointer<KoDbDimAssoc> association(id, KoDbOpenMode::kForRead);
        updates.push_back(association->updateCount());
    }
    // One update for the first association of base, none for the refused one, one for section,
    // which is reached as a descendant, and none for the unrelated view.
    EXPECT_EQ(updates, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(KoCvViewRepUtil::updateDimAssocsOfView(KoDbObjectId::kNull), Vorn::eRefused);
}

class ViewRepUtilServerTest : public ViewRepServerTest {
protected:
    // A factory of the example block with members M1 and M2, whose member
    // file only M1 has, with representations of its own.
    KoString factory() {
        std::ifstream source(mBracket.parent_path() / "block.kmodel");
        const std::string block((std::istreambuf_iterator<char>(source)), {});
        const std::string head = "komodel 1\nkind part\n";
        // Takes the geometry from the example file, from "body 1" to the end. That text has to be
        // there: otherwise find returns npos and substr throws.
        const std::string body = block.substr(block.find("body 1"));
        // The stream is a temporary, so the file is closed and written out at the end of the
        // statement, before the server reads it.
        std::ofstream(mInstall / "fac.kmodel") << head << "member \"M1\" active\nmember \"M2\"\n"
                                               << body;
        std::ofstream(mInstall / "fac.M1.kmodel")
            << head << "design-view \"Default\" active\ndesign-view \"Other\"\n"
            << "positional-rep \"Pos1\" active\npositional-rep \"Pos2\"\n"
            << "level-of-detail \"Master\" active\nlevel-of-detail \"Simple\"\n"
            << body;
        return KoString(win::fromUtf8((mInstall / "fac.kmodel").string()));
    }

    // Each name tests another rule against the file of M1: Other exists but is not active, Gone
    // does not exist, and Pos2 exists but is not active.
    static KoDbViewRepInfo memberInfo(const KoString& full, const wchar_t* member) {
        KoDbViewRepInfo info;
        info.setSourceType(KoDbViewRep::kFile);
        info.setFullFileName(full);
        info.setMemberName(member);
        info.setDesignView(L"Other");
        info.setLOD(L"Gone");
        info.setPositionalName(L"Pos2");
        return info;
    }
};

TEST_F(ViewRepUtilServerTest, MemberRepresentationsFollowTheMemberFile) {
    const KoString fac = factory();
    KoCvViewSourceDocInfoQuery query;
    KoDbViewRepInfo info = memberInfo(fac, L"M1");
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(&query, &info, false), Vorn::eOk);
    EXPECT_EQ(info.designView(), L"Other") << "a name the member file has stays";
    // Gone is not among the member file's levels of detail, so the active one replaces it.
    EXPECT_EQ(info.LOD(), L"Master");
    EXPECT_EQ(info.positionalName(), L"Pos1") << "always the active one";

    // The member's own path, with the member folder cut off, names the factory.
    const std::wstring member = fac.str().substr(0, fac.length() - 7) + L"/M1.kmodel";
    // The seven characters cut from the path are ".kmodel", so fac.kmodel becomes fac/M1.kmodel.
    // The factory writes no file there; Master can be found only after the path is turned back
    // into fac.kmodel.
    info = memberInfo(KoString(member), L"M1");
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(&query, &info, true), Vorn::eOk);
    EXPECT_EQ(info.LOD(), L"Master");

    // The factory has no member M9. This has to run before the M2 case, because the check below
    // needs the query still filled from the successful call.
    info = memberInfo(fac, L"M9");
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(&query, &info, false),
              Vorn::eInvalidId);
    EXPECT_EQ(query.activeLOD().str(), L"Master")
        << "the query is kept when there is no member file";
    // M2 is listed in the factory but has no member file. The query is emptied by then, while the
    // info keeps its names, Gone included.
    info = memberInfo(fac, L"M2");
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(&query, &info, false),
              Vorn::eInvalidId);
    EXPECT_TRUE(query.designViews().isEmpty()) << "emptied before the member file was read";
    EXPECT_EQ(info.LOD(), L"Gone");
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(nullptr, &info, false), Vorn::eRefused);
    EXPECT_EQ(KoCvViewRepUtil::syncRepresentationsForMember(&query, nullptr, false),
              Vorn::eRefused);
    KoCv::errorStack().clear();
}

// Loading answers whether the overrides are loaded: a view that cannot be
// changed, a failed dump and a failed load each answer a failing status.
TEST_F(ViewRepUtilServerTest, BodyOverridesAreDumpedByTheServerAndLoadedByTheView) {
    const KoDbObjectId fileView = hostView(KoDbViewRep::kFile);
    const KoDbObjectId modelSpace = hostView(KoDbViewRep::kModelSpace);
    // The block names server view 9999, which the server does not have, so the dump for this view
    // fails.
    const KoDbObjectId unknown = testviews::make(testviews::info(database(), KoDbViewRep::kMerrow),
                                                 testviews::blockBytes(9999, {}));
    const int dumps = callsOf(kDumpViewBodyOverrides);
    EXPECT_EQ(KoCvViewRepUtil::loadBodyOverrides(fileView), Vorn::eOk);
    EXPECT_EQ(callsOf(kDumpViewBodyOverrides), dumps) << "nothing is dumped for a model file";

    EXPECT_EQ(KoCvViewRepUtil::loadBodyOverrides(modelSpace), Vorn::eOk);
    // The server writes its dump to this path and the view loads it from there, so the file can be
    // compared with what the view holds.
    const std::string path = KoDbViewRepBodyManagerUtil::configurationPath(modelSpace).toUtf8();
    std::ifstream written(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(written)), {});
    // Stops the test on an empty file, since two empty byte lists would compare equal and prove
    // nothing.
    ASSERT_FALSE(bytes.empty());
    {
        // The inner braces end this read access before the table below needs the same view open
        // for write.
        KoDbObjectPointer<KoDbViewRep> viewRep(modelSpace, KoDbOpenMode::kForRead);
        EXPECT_EQ(viewRep->impViewRep()->bodyManager()->bodyOverrides(), bytes);
    }
    // With the dump gone, later rows cannot succeed by loading a leftover file.
    std::filesystem::remove(path);

    // The two drawings fail at different steps: other has no wrapper at all, while undocumented
    // has one whose document id is 0.
    KoDbDatabase other;
    const KoDbObjectId noWrapper = testviews::make(&other, KoDbViewRep::kModelSpace);
    KoDbDatabase undocumented;
    ASSERT_NE(manager().bdrWrapper(&undocumented, true, false), nullptr);
    const KoDbObjectId noDocument = testviews::make(&undocumented, KoDbViewRep::kModelSpace);
    struct Case {
        const char* name;
        KoDbObjectId view;
        bool loadFails;
        bool refused;
        Vorn::ErrorStatus expected;
    };
    // Two rows reuse the view that loaded correctly above, so their failure comes from the
    // switched fault or the refused open alone.
    const Case cases[] = {
        {"null id", {}, false, false, Vorn::eOpenFailed},
        {"no wrapper", noWrapper, false, false, Vorn::eNoDocument},
        {"document 0", noDocument, false, false, Vorn::eInvalidId},
        {"does not open for write", modelSpace, false, true, Vorn::eOpenFailed},
        {"dump fails", unknown, false, false, Vorn::eGeneralFailure},
        {"load fails", modelSpace, true, false, Vorn::eGeneralFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::setViewRepFault(kotest::ViewRepFault::loadBodyOverrides, c.loadFails);
        kotest::setOpenRefused(c.view, c.refused);
        EXPECT_EQ(KoCvViewRepUtil::loadBodyOverrides(c.view), c.expected);
        kotest::resetViewRepFaults();
        kotest::setOpenRefused(c.view, false);
        // The row with the failing load gets as far as the dump, which can leave a file behind.
        std::filesystem::remove(path);
    }
    // The drawing is local to this test and the manager is not, so its wrapper has to go before
    // the drawing does.
    manager().destroyBdrWrapper(&undocumented);
    KoCv::errorStack().clear();
}

} // namespace
