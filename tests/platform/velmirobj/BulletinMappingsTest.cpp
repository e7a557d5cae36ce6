/*
 * Covers what a drawing keeps about its views: the mappings between layouts and sheets and between
 * view reps and views, the bulletin that puts server changes into the undo history, the
 * transaction around an edit, and the unit factor. TestViewRep supplies view and sheet ids, and
 * the DrawingViews fixture supplies the database it is added to. For undo, a recorded entry
 * travels from the bulletin through the drawing's history to the reactor, which works only for a
 * database registered with the reactor manager. Objects are closed before a save or the end of a
 * transaction.
 */
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/KoDbViewport.h"
#include "kout/KoRxClass.h"
#include "platform/kodb/ScratchFolder.h"
#include "platform/velmirobj/RecordingEventReactor.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"
#include "velmirobj/KoCvMerrowTransaction.h"
#include "velmirobj/KoDbBdrViewIdHolder.h"
#include "velmirobj/KoDbCorvaneBulletin.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

// A stand-in view rep: a database object that knows its server ids.
class TestViewRep : public KoDbObject, public KoDbBdrViewIdHolder {
public:
    // The zero defaults let the filing code make an empty object, which dwgInFields then fills.
    TestViewRep(std::uint64_t viewId = 0, std::uint32_t sheetId = 0)
        : mViewId(viewId), mSheetId(sheetId) {}
    KoRxClass* isA() const override { return desc(); }
    static KoRxClass* desc() { return kClass.desc(); }
    std::uint64_t bdrViewId() const override { return mViewId; }
    std::uint32_t bdrSheetId() const override { return mSheetId; }
    // The order and widths here, 64 bits for the view and then 32 for the sheet, have to match
    // dwgInFields, as nothing in the data names the fields.
    void dwgOutFields(KoDbDwgFiler& filer) const override {
        filer.writeUInt64(mViewId);
        filer.writeUInt32(mSheetId);
    }
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override {
        mViewId = filer.readUInt64();
        mSheetId = filer.readUInt32();
        // The status is looked at once, after both reads, so the result covers a failure in
        // either.
        return filer.status() == KoDbDwgFiler::eOk ? Vorn::eOk : Vorn::eOpenFailed;
    }

private:
    static const KoRxBuiltInClass kClass;
    std::uint64_t mViewId;
    std::uint32_t mSheetId;
};
// Both objects are built when the program starts, the class ahead of the factory. The class makes
// the name known as a kind of KoDbObject; the factory lets a drawing that is read back turn a
// filed TestViewRep into an object again.
const KoRxBuiltInClass TestViewRep::kClass(L"TestViewRep", L"KoDbObject");
const KoDbDwgFile::FiledClass kFiledViewRep(L"TestViewRep", [] {
    return std::unique_ptr<KoDbObject>(new TestViewRep);
});

class DrawingViews : public ScratchFolderTest {
protected:
    // Once added, the object belongs to the database. It is closed here and not deleted, and
    // callers keep just the id.
    KoDbObjectId addViewRep(std::uint64_t viewId, std::uint32_t sheetId) {
        KoDbObjectId id;
        auto* viewRep = new TestViewRep(viewId, sheetId);
        db.addKoDbObject(id, viewRep);
        viewRep->close();
        return id;
    }
    KoDbObjectId layout(const wchar_t* name) {
        return kodbLayoutManager()->findLayoutNamed(name, &db);
    }
    // A failed ASSERT leaves this helper and not the calling test; the test goes on with the
    // failure recorded.
    void erase(const KoDbObjectId& id) {
        KoDbObject* object = nullptr;
        ASSERT_EQ(kodbOpenKoDbObject(object, id, KoDbOpenMode::kForWrite), Vorn::eOk);
        object->erase();
        object->close();
    }

    KoDbDatabase db;
};

using Mappings = KoDbCorvaneMappingsUtil;

TEST_F(DrawingViews, MappingsTieLayoutsToSheetsAndViewRepsToViews) {
    // With false the lookup does not create anything: the id is null until the first mapping is
    // added and set from then on.
    EXPECT_TRUE(Mappings::corvaneMappingsId(&db, false).isNull());
    KoDbObjectId model = layout(L"Model");
    KoDbObjectId paper = layout(L"Layout1");
    KoDbObjectId a = addViewRep(0x100, 7);
    KoDbObjectId b = addViewRep(0x101, 7);
    KoDbObjectId c = addViewRep(0x200, 9);
    // From here the drawing has sheet 7 on Layout1 with views 0x100 and 0x101, and sheet 9 on
    // Model with view 0x200. The sheet number is not passed in; it comes from the view rep.
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, paper, a, true), Vorn::eOk);
    EXPECT_FALSE(Mappings::corvaneMappingsId(&db, false).isNull());
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, paper, b, false), Vorn::eOk);
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, model, c, true), Vorn::eOk);

    std::uint32_t sheet = 0;
    EXPECT_EQ(Mappings::getBdrSheetIdFromMappings(&db, paper, sheet), Vorn::eOk);
    EXPECT_EQ(sheet, 7u);
    EXPECT_EQ(Mappings::getLayoutIdFromMappings(&db, 9), model);
    // The view leads to its sheet through the mappings, with no layout given.
    EXPECT_EQ(KoDbViewRepUtil::getSheetIdFromViewId(&db, 0x101), 7u);
    KoDbObjectIdArray layouts;
    Mappings::getLayoutIdsFromMappings(&db, layouts);
    ASSERT_EQ(layouts.length(), 2);
    EXPECT_EQ(layouts[0], paper) << "mapping order";

    EXPECT_EQ(Mappings::addBdrViewIdToMappings(&db, model, addViewRep(0x300, 7), true),
              Vorn::eRefused)
        << "sheet 7 belongs to another layout";
    // A view rep whose ids are zero has nothing to map and is turned down as invalid.
    EXPECT_EQ(Mappings::addBdrViewIdToMappings(&db, paper, addViewRep(0, 0), true),
              Vorn::eInvalidId);
    EXPECT_EQ(Mappings::addBdrViewIdToMappings(&db, paper, db.modelSpaceId(), true),
              Vorn::eInvalidId)
        << "not a view rep";

    ASSERT_EQ(Mappings::removeBdrViewIdFromMappings(&db, 0x100), Vorn::eOk);
    // Removing the same view twice is reported, not ignored. Looking up the sheet of a view that
    // is gone gives 0.
    EXPECT_EQ(Mappings::removeBdrViewIdFromMappings(&db, 0x100), Vorn::eInvalidId);
    EXPECT_EQ(KoDbViewRepUtil::getSheetIdFromViewId(&db, 0x100), 0u);
    ASSERT_EQ(Mappings::removeBdrSheetIdFromMappings(&db, 9), Vorn::eOk);
    EXPECT_EQ(Mappings::getBdrSheetIdFromMappings(&db, model, sheet), Vorn::eInvalidId);
    // The variable still held 7 from the lookup above, so the 0 shows that a failed lookup clears
    // its result.
    EXPECT_EQ(sheet, 0u);
    ASSERT_EQ(Mappings::removeAllBdrSheetIdsFromMappings(&db), Vorn::eOk);
    EXPECT_TRUE(Mappings::getLayoutIdFromMappings(&db, 7).isNull());
    EXPECT_EQ(Mappings::getBdrSheetIdFromMappings(nullptr, paper, sheet), Vorn::eNullDatabase);
}

TEST_F(DrawingViews, InvalidIdsNameSheetsOfGoneLayoutsAndViewsOfGoneViewReps) {
    KoDbObjectId plan, block;
    ASSERT_EQ(kodbLayoutManager()->createLayout(L"Plan", plan, block, &db), Vorn::eOk);
    KoDbObjectId kept = addViewRep(0x10, 1);
    KoDbObjectId gone = addViewRep(0x11, 1);
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, layout(L"Layout1"), kept, true), Vorn::eOk);
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, layout(L"Layout1"), gone, true), Vorn::eOk);
    // Sheet 1 on Layout1 now has views 0x10 and 0x11, and sheet 2 on Plan has view 0x20. The next
    // steps erase one view rep and one layout, which leaves one dead entry of either kind.
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, plan, addViewRep(0x20, 2), true), Vorn::eOk);
    erase(gone);
    ASSERT_EQ(kodbLayoutManager()->deleteLayout(L"Plan", &db), Vorn::eOk);

    std::vector<std::uint32_t> sheets;
    std::vector<std::uint64_t> views;
    ASSERT_EQ(Mappings::getInvalidIdsFromMappings(&db, sheets, views), Vorn::eOk);
    // The deleted layout is reported through its sheet, 2. View 0x20 is not listed as well, since
    // its view rep was not erased.
    EXPECT_EQ(sheets, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(views, (std::vector<std::uint64_t>{0x11}));
}

TEST_F(DrawingViews, MappingsAndBulletinSurviveSaveAndReopen) {
    KoDbObjectId viewRep = addViewRep(0x55, 3);
    ASSERT_EQ(Mappings::addBdrViewIdToMappings(&db, layout(L"Layout1"), viewRep, true), Vorn::eOk);
    KoDbObjectId bulletinId;
    auto* bulletin = new KoDbCorvaneBulletin;
    db.addKoDbObject(bulletinId, bulletin);
    // The bulletin is closed before the save, and it is found again by its handle, since its id
    // belongs to the first database.
    bulletin->close();
    ASSERT_EQ(db.saveAs(path("views.kdwg")), Vorn::eOk);

    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("views.kdwg")), Vorn::eOk);
    std::uint32_t sheet = 0;
    KoDbObjectId layout1 = kodbLayoutManager()->findLayoutNamed(L"Layout1", &reopened);
    EXPECT_EQ(Mappings::getBdrSheetIdFromMappings(&reopened, layout1, sheet), Vorn::eOk);
    EXPECT_EQ(sheet, 3u);
    KoDbObjectPointer<KoDbCorvaneBulletin> reopenedBulletin(
        KoDbObjectId(&reopened, bulletinId.handle()), KoDbOpenMode::kForRead);
    EXPECT_EQ(reopenedBulletin.openStatus(), Vorn::eOk);
}

// Adds a reactor that records what it is told and a bulletin in a registered database, so that
// undoing an entry has somewhere to arrive.
class BulletinUndo : public DrawingViews {
protected:
    void SetUp() override {
        DrawingViews::SetUp();
        KoCorvaneEventReactorMgr::setCorvaneEventReactor(&reactor);
        KoCorvaneEventReactorMgr::initDatabase(&db);
        auto* bulletin = new KoDbCorvaneBulletin;
        db.addKoDbObject(bulletinId, bulletin);
        bulletin->close();
        // This comes last because adding the bulletin is a change too. A test then can tell that
        // recording an entry marks the drawing.
        kodbSetDbmod(&db, 0);
    }
    // One committed change recorded as the server's partial-undo entry.
    void recordServerChange(const wchar_t* name) {
        // The name given to the transaction is the one the reactor later receives for the entry.
        // The bulletin is closed before the transaction ends.
        db.transactionManager()->startTransaction(name);
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(bulletinId, KoDbOpenMode::kForWrite);
        ASSERT_EQ(bulletin->recordPartialUndo(0), Vorn::eOk);
        bulletin->close();
        db.transactionManager()->endTransaction();
    }

    RecordingEventReactor reactor;
    KoDbObjectId bulletinId;
};

TEST_F(BulletinUndo, HostUndoAndRedoOfAnEntryReachTheReactor) {
    recordServerChange(L"Move view");
    EXPECT_NE(kodbGetDbmod(&db), 0) << "recording the entry marks the drawing";
    EXPECT_TRUE(reactor.undoRedos.empty());

    // Recording told the reactor nothing; the undo and the redo do. Client type 1 arrives for the
    // undo and 2 for the redo, and the equal numbers show that both speak of the same entry.
    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    ASSERT_EQ(db.undoHistory().redo(), Vorn::eOk);
    ASSERT_EQ(reactor.undoRedos.size(), 2u);
    EXPECT_EQ(reactor.undoRedos[0].database, &db);
    EXPECT_EQ(reactor.undoRedos[0].clientType, 1);
    EXPECT_EQ(reactor.undoRedos[0].name, KoString(L"Move view"));
    EXPECT_EQ(reactor.undoRedos[1].clientType, 2);
    EXPECT_EQ(reactor.undoRedos[1].number, reactor.undoRedos[0].number);
}

TEST_F(BulletinUndo, OnlyRegisteredDatabasesAndCodeZeroAreServed) {
    {
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(bulletinId, KoDbOpenMode::kForWrite);
        // Code 0 is accepted elsewhere in these tests; 1 is refused even with the bulletin open
        // for write.
        EXPECT_EQ(bulletin->recordPartialUndo(1), Vorn::eRefused);
    }
    KoDbObjectPointer<KoDbCorvaneBulletin> reader(bulletinId, KoDbOpenMode::kForRead);
    EXPECT_EQ(reader->recordPartialUndo(0), Vorn::eRefused) << "needs the bulletin open for write";
    reader->close();

    // This database was not passed to initDatabase. Its undo works as usual, but the reactor is
    // not told.
    KoDbDatabase unregistered;
    KoDbObjectId otherId;
    auto* other = new KoDbCorvaneBulletin;
    unregistered.addKoDbObject(otherId, other);
    other->recordPartialUndo(0);
    other->close();
    ASSERT_EQ(unregistered.undoHistory().undo(), Vorn::eOk);
    EXPECT_TRUE(reactor.undoRedos.empty());
}

TEST_F(BulletinUndo, AbortedTransactionDropsItsEntry) {
    // The count is taken before the transaction starts, so equality afterwards means that the
    // abort left no entry behind. The block closes the bulletin before the abort.
    std::size_t entries = db.undoHistory().undoEntryCount();
    db.transactionManager()->startTransaction(L"Failed");
    {
        KoDbObjectPointer<KoDbCorvaneBulletin> bulletin(bulletinId, KoDbOpenMode::kForWrite);
        bulletin->recordPartialUndo(0);
    }
    db.transactionManager()->abortTransaction();
    EXPECT_EQ(db.undoHistory().undoEntryCount(), entries);
    EXPECT_TRUE(reactor.undoRedos.empty());
}

TEST_F(DrawingViews, ViewTransactionRollsBackOnceItsFlagIsCleared) {
    // The transaction is given no database and uses the working one, so that has to be set before
    // one is made.
    kodbHostApplicationServices()->setWorkingDatabase(&db);
    KoDbObjectId viewport;
    auto change = [&](bool commit, double width) {
        // Order of declaration matters: the viewport pointer is made later and so goes first,
        // closing the viewport before the transaction ends. The commit flag is set from the start,
        // and clearing it turns the end into a rollback.
        KoCvMerrowTransaction transaction(L"ViewEdit", L"Corvane.ViewEdit.Transaction");
        EXPECT_TRUE(transaction.isActive());
        EXPECT_EQ(db.transactionManager()->numActiveTransactions(), 1);
        KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForWrite);
        open->setWidth(width);
        EXPECT_TRUE(transaction.hasFlag(KoCvMerrowTransaction::kCommit)) << "set when made";
        if (!commit) {
            transaction.unsetFlag(KoCvMerrowTransaction::kCommit);
        }
    };
    auto* created = new KoDbViewport;
    db.addKoDbObject(viewport, created);
    created->close();
    // The first change commits width 5. The second sets 9 and is rolled back, so 5 is read below
    // and no transaction is left active.
    change(true, 5.0);
    change(false, 9.0);
    KoDbObjectPointer<KoDbViewport> open(viewport, KoDbOpenMode::kForRead);
    EXPECT_EQ(open->width(), 5.0);
    EXPECT_EQ(db.transactionManager()->numActiveTransactions(), 0);

    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    KoCvMerrowTransaction none(L"x", L"y");
    EXPECT_FALSE(none.isActive());
    // Without a working database the transaction is inactive, and counting down leaves 0 and does
    // not go negative.
    none.decrementCount();
    EXPECT_EQ(none.count(), 0);
}

TEST_F(DrawingViews, UnitConversionFactorFollowsTheDrawingUnits) {
    struct Case {
        KoDbUnits units;
        std::int16_t measurement;
        double factor;
    };
    // The factor is the number of drawing units in a centimetre: 10 for millimetres, 1 / 2.54 for
    // inches, 0.01 for metres. The measurement decides for unitless drawings, 1 giving the
    // millimetre factor and 0 that of inches. Where units are set it is ignored, as the first two
    // cases show by pairing them with the opposite measurement.
    const Case cases[] = {
        {KoDbUnits::kMillimeters, 0, 10.0},    {KoDbUnits::kInches, 1, 1.0 / 2.54},
        {KoDbUnits::kCentimeters, 1, 1.0},     {KoDbUnits::kMeters, 1, 0.01},
        {KoDbUnits::kFeet, 0, 1.0 / 30.48},    {KoDbUnits::kUnitless, 1, 10.0},
        {KoDbUnits::kUnitless, 0, 1.0 / 2.54},
    };
    for (const Case& c : cases) {
        db.setInsunits(c.units);
        db.setMeasurement(c.measurement);
        EXPECT_DOUBLE_EQ(KoDbViewRepUtil::getUnitConversionFactor(&db), c.factor)
            << static_cast<int>(c.units) << "/" << c.measurement;
    }
    // Without a drawing there is nothing to convert, and the factor of 1 leaves lengths as they
    // are.
    EXPECT_EQ(KoDbViewRepUtil::getUnitConversionFactor(nullptr), 1.0);
}

} // namespace
