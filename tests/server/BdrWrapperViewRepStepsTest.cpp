// The wrapper's open and save steps on real view reps: a save records every
// view's dirty state, and opening a document of an older server version reads
// the projected views' inherit-scale flag anew from the server.

#include "ServerDocumentFileVersion.h"
#include "requests/ViewRepServerFixture.h"

#include "velmirobj/KoCvBdrStorageUtil.h"
#include "velmirobj/KoDbImpViewRep.h"

namespace {

bool dirtyBeforeLastSave(const KoDbObjectId& viewRepId) {
    bool dirty = false;
    EXPECT_EQ(KoDbImpViewRep::isDirtyBeforeLastSave(viewRepId, dirty), Vorn::eOk);
    return dirty;
}

bool storedInheritScale(const KoDbObjectId& viewRepId) {
    bool inherit = false;
    EXPECT_EQ(KoDbImpViewRep::inheritScale(viewRepId, inherit), Vorn::eOk);
    return inherit;
}

class BdrWrapperViewRepStepsTest : public ViewRepServerTest {
protected:
    // A projected view of the base on the server, and its host view rep
    // storing the inherit-scale flag given.
    KoDbObjectId projectedView(const KoDbObjectId& base, bool storedInherit) {
        ViewId view = 0;
        EXPECT_EQ(drawings().addProjectedView(doc(), serverIdOf(base), KoCorvaneObj::kRight,
                                              KoGePoint3d(50, 0, 0), view, nullptr),
                  KoCv::eOk);
        std::vector<std::uint8_t> block;
        EXPECT_TRUE(takeBlock(block));
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kFile, base);
        info.setInheritScale(storedInherit);
        return testviews::make(info, block);
    }

    void setServerInheritScale(const KoDbObjectId& viewRepId, bool inherit) {
        kobk::ViewData data;
        ASSERT_EQ(
            drawings().getDrawingViewDataById(doc(), serverIdOf(viewRepId), true, data, nullptr),
            KoCv::eOk);
        data.setFlag(kobk::ViewData::kInheritScale, inherit);
        ASSERT_EQ(drawings().editView(doc(), serverIdOf(viewRepId), data, nullptr), KoCv::eOk);
    }

    // Saves the document into the drawing as a server of that version wrote
    // it, and opens it again from there.
    void reopenAsVersion(std::int32_t version) {
        {
            // One committed server transaction, so the document counts as changed.
            KoCvServerTransaction scope(KoCvServerTransaction::kAll, mWrapper);
            addSheet(scope, *mWrapper, layout(mDocument, L"Layout1"));
        }
        ASSERT_EQ(mWrapper->save(nullptr), KoCv::eOk);
        KoString file;
        ASSERT_EQ(drawings().getDrawingDocName(doc(), file, nullptr), KoCv::eOk);
        serverdocument::setDocumentFileVersion(win::toUtf8(file.str()), version);
        ASSERT_EQ(KoCvBdrStorageUtil::pack(database(), file), Vorn::eOk);
        ASSERT_EQ(mWrapper->close(), KoCv::eOk);
        ASSERT_EQ(mWrapper->open(nullptr, database()), KoCv::eOk);
        ASSERT_NE(doc(), 0u);
    }
};

TEST_F(BdrWrapperViewRepStepsTest, SaveRecordsEveryViewsDirtyState) {
    const KoDbObjectId dirty = hostView(KoDbViewRep::kFile);
    const KoDbObjectId clean = hostView(KoDbViewRep::kFile);
    const KoDbObjectId modelSpace = hostView(KoDbViewRep::kModelSpace);
    ASSERT_EQ(drawings().setViewDirty(doc(), serverIdOf(dirty), true), KoCv::eOk);
    modelSpaceViews().setViewDirty(modelSpace, true);
    ASSERT_EQ(KoDbImpViewRep::setDirtyBeforeLastSave(clean, true), Vorn::eOk);

    ASSERT_EQ(mWrapper->save(nullptr), KoCv::eOk);
    EXPECT_TRUE(dirtyBeforeLastSave(dirty));
    EXPECT_FALSE(dirtyBeforeLastSave(clean)) << "a flag of an earlier save is taken back";
    EXPECT_TRUE(dirtyBeforeLastSave(modelSpace));
}

TEST_F(BdrWrapperViewRepStepsTest, OlderDocumentsTakeTheServersInheritScaleFlag) {
    for (const std::int32_t version : {18, 16}) {
        SCOPED_TRACE(version);
        const KoDbObjectId base = hostView(KoDbViewRep::kFile);
        const KoDbObjectId inherits = projectedView(base, false);
        const KoDbObjectId ownScale = projectedView(base, true);
        setServerInheritScale(inherits, true);
        setServerInheritScale(ownScale, false);
        setServerInheritScale(base, true);
        ASSERT_EQ(KoDbImpViewRep::setInheritScale(base, false), Vorn::eOk);

        reopenAsVersion(version);
        EXPECT_EQ(storedInheritScale(inherits), version < 17);
        EXPECT_EQ(storedInheritScale(ownScale), version >= 17);
        EXPECT_FALSE(storedInheritScale(base)) << "only projected views";
    }
}

} // namespace
