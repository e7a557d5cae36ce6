// Solids, surfaces and regions of the host over kernel bodies: their faces'
// colours and attributes, the body lent to one borrower, undo, the drawing
// file, and the naming data of their faces.

#include "support/ModelSpaceBodies.h"
#include "support/PlatformFixture.h"

#include "geomentobj/KoDbAssocPersSubentManager.h"
#include "geomentobj/KoDbImpModelerGeometry.h"
#include "geomentobj/KoDbQsk.h"
#include "geomentobj/KoDbRegion.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"

#include <functional>

namespace {

constexpr const wchar_t* kMark = L"Corvane_Color_Face";
// Face subentities count from one, while the testbodies helpers count faces from zero: this one is
// their face 0.
const KoDbSubentId kFace1{KoDbSubentId::kFaceSubentType, 1};

// The entity is open only inside this call, so the tests can open it for write before and after.
std::uint64_t revisionOf(const KoDbObjectId& id) {
    KoDbObjectPointer<KoDbBodyEntity> entity(id, KoDbOpenMode::kForRead);
    return entity->revision();
}

// Gives each test a database of its own with one box in it. The box has six faces, which the tests
// on face numbers and naming data rely on.
class BodyEntityTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mSolid = testbodies::add(&mDb, testbodies::box(0, 0, 0, 2, 3, 4));
    }

    KoDbDatabase mDb;
    KoDbObjectId mSolid;
};

// A revision tells what a dump shows of the entity: its solid, colours and
// materials change it, attributes on its faces do not.
TEST_F(BodyEntityTest, RevisionsFollowWhatADumpShows) {
    // Each step is compared with the revision the step before it left, not with the first one, so
    // one change cannot hide behind another.
    std::uint64_t last = revisionOf(mSolid);
    const struct {
        const char* why;
        std::function<void()> change;
        bool newRevision;
    } changes[] = {
        {"a face attribute", [&] { testbodies::setAttribute(mSolid, 1, kMark, {1}); }, false},
        {"a face colour", [&] { testbodies::setFaceColor(mSolid, 1, KoCmColor::byAci(1)); }, true},
        {"the colour", [&] { testbodies::setColor(mSolid, KoCmColor::byAci(5)); }, true},
        {"a new body",
         [&] {
             // The pointer goes out of scope with the lambda, which closes the entity before its
             // revision is read.
             KoDbObjectPointer<KoDbBodyEntity> entity(mSolid, KoDbOpenMode::kForWrite);
             entity->setBody(testbodies::box(0, 0, 0, 1, 1, 1));
         },
         true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.why);
        c.change();
        const std::uint64_t now = revisionOf(mSolid);
        EXPECT_EQ(now != last, c.newRevision);
        last = now;
    }
    // Another entity made later has a revision of its own.
    EXPECT_NE(revisionOf(testbodies::add(&mDb, testbodies::box(0, 0, 0, 1, 1, 1))), last);
}

// Lending works like a lock on the body: the first lendBody gets the pointer, and until that same
// pointer comes back there is no second loan and no setBody.
TEST_F(BodyEntityTest, TheBodyGoesToOneBorrowerAtATime) {
    KoDbObjectPointer<KoDbBodyEntity> entity(mSolid, KoDbOpenMode::kForWrite);
    KoDbImpModelerGeometry* geometry =
        KoDbImpModelerGeometry::getImpModelerGeometry(entity.object());
    ASSERT_NE(geometry, nullptr);
    KoModelBody* body = geometry->lendBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(geometry->lendBody(), nullptr);
    EXPECT_EQ(entity->setBody(testbodies::box(0, 0, 0, 1, 1, 1)), Vorn::eRefused)
        << "not while lent";
    // A body is recognised by its address. Giving back a different one is ignored and leaves the
    // loan open.
    KoModelBody other;
    geometry->giveBackBody(&other);
    EXPECT_EQ(geometry->lendBody(), nullptr) << "only the body lent comes back";
    geometry->giveBackBody(body);
    KoModelBody* again = geometry->lendBody();
    EXPECT_EQ(again, body);
    // A borrower that swaps the solid gives the entity a new body.
    *again = testbodies::bracket();
    // Read after the swap but before the return, so the new revision below can only come from
    // giveBackBody. The borrower assigned into the lent object, so the pointer is still the one
    // that was lent.
    const std::uint64_t before = entity->revision();
    geometry->giveBackBody(again);
    EXPECT_NE(entity->revision(), before);
    EXPECT_EQ(entity->body().faces.size(), testbodies::bracket().faces.size());
    EXPECT_EQ(KoDbImpModelerGeometry::getImpModelerGeometry(nullptr), nullptr);
}

TEST_F(BodyEntityTest, FaceColoursAndMaterialsByFaceSubentity) {
    KoDbObjectPointer<KoDbBodyEntity> entity(mSolid, KoDbOpenMode::kForWrite);
    KoDbImpModelerGeometry& geometry = *entity->modelerGeometry();
    // Starts as a real colour, so that a result of none proves the call wrote to it. The material
    // below starts as a non-null id for the same reason.
    KoCmColor color = KoCmColor::byAci(3);
    ASSERT_TRUE(geometry.getSubentColor(kFace1, color));
    EXPECT_TRUE(color.isNone()) << "no colour of its own";
    KoDbObjectId material = mSolid;
    ASSERT_TRUE(geometry.getSubentMaterial(kFace1, material));
    EXPECT_TRUE(material.isNull());
    // Number 0 lies below the first face, 7 lies past the sixth face of the box, and the last is
    // an edge. Reading and setting a colour are both refused for each of them.
    const KoDbSubentId outside[] = {{KoDbSubentId::kFaceSubentType, 0},
                                    {KoDbSubentId::kFaceSubentType, 7},
                                    {KoDbSubentId::kEdgeSubentType, 1}};
    for (const KoDbSubentId& subent : outside) {
        EXPECT_FALSE(geometry.getSubentColor(subent, color));
        EXPECT_EQ(geometry.setSubentColor(subent, KoCmColor::byAci(1)), Vorn::eRefused);
    }
    // The layout dictionary serves only as an object that surely exists in another database. An id
    // from there must not be stored in this one, neither for a face nor for the whole entity.
    KoDbDatabase other;
    EXPECT_EQ(geometry.setSubentMaterial(kFace1, other.layoutDictionaryId()), Vorn::eRefused)
        << "a material of another drawing";
    EXPECT_EQ(entity->setMaterialId(other.layoutDictionaryId()), Vorn::eRefused);
}

// Undo brings back the body's attributes and colours with the revision they
// had; the drawing file keeps all of them.
TEST_F(BodyEntityTest, UndoAndTheDrawingFileKeepTheFacesAsTheyWere) {
    // Set before the transaction starts, so undo has an earlier value to return to and not just a
    // missing attribute.
    testbodies::setAttribute(mSolid, 2, kMark, {2});
    const std::uint64_t revision = revisionOf(mSolid);
    // Both changes lie in one transaction, so a single undo takes back both. The colour change is
    // the one that moves the revision, and undo must restore the old number rather than give out a
    // new one.
    mDb.transactionManager()->startTransaction(L"Marks");
    testbodies::setAttribute(mSolid, 2, kMark, {5, 6});
    testbodies::setFaceColor(mSolid, 2, KoCmColor::byAci(1));
    ASSERT_EQ(mDb.transactionManager()->endTransaction(), Vorn::eOk);
    ASSERT_EQ(mDb.undoHistory().undo(), Vorn::eOk);
    EXPECT_EQ(testbodies::attribute(mSolid, 2, kMark), std::vector<std::int32_t>{2});
    EXPECT_EQ(revisionOf(mSolid), revision);
    // Redo also puts the face colour back, so the file image taken below holds the changed faces.
    ASSERT_EQ(mDb.undoHistory().redo(), Vorn::eOk);
    EXPECT_EQ(testbodies::attribute(mSolid, 2, kMark), (std::vector<std::int32_t>{5, 6}));

    // Added before the image is taken, to show that a region is read back as its own class along
    // with the solid.
    const KoDbObjectId region = testbodies::add<KoDbRegion>(&mDb, testbodies::bracket());
    KoDbDatabase reopened(false);
    // The drawing goes through an image in memory, so no file on disk is needed.
    ASSERT_EQ(KoDbDwgFile::loadImage(reopened, KoDbDwgFile::image(mDb)), Vorn::eOk);
    // An object id belongs to one database, but the handle is kept in the image. The same handle
    // with the new database finds the same solid there.
    const KoDbObjectId solid(&reopened, mSolid.handle());
    KoDbObjectPointer<KoDb3dSolid> read(solid, KoDbOpenMode::kForRead);
    ASSERT_EQ(read.openStatus(), Vorn::eOk);
    KoDbObjectPointer<KoDbBodyEntity> original(mSolid, KoDbOpenMode::kForRead);
    EXPECT_EQ(read->body().faces, original->body().faces);
    EXPECT_EQ(read->body().edges, original->body().edges);
    EXPECT_EQ(read->revision(), original->revision());
    KoCmColor color;
    // Subentity 3 is the face that was coloured above as face 2, because the helper counts from
    // zero.
    ASSERT_TRUE(read->modelerGeometry()->getSubentColor({KoDbSubentId::kFaceSubentType, 3}, color));
    EXPECT_EQ(color, KoCmColor::byAci(1));
    // The colour of one face, 1, has not spread to the entity, whose own colour is still 7.
    EXPECT_EQ(read->color(), KoCmColor::byAci(7));
    KoDbObjectPointer<KoDbRegion> readRegion(KoDbObjectId(&reopened, region.handle()),
                                             KoDbOpenMode::kForRead);
    ASSERT_EQ(readRegion.openStatus(), Vorn::eOk);
    EXPECT_EQ(readRegion->body().faces.size(), testbodies::bracket().faces.size());
}

// An empty body is turned down before anything is replaced: the entity keeps the faces it had.
TEST_F(BodyEntityTest, ABodyWithoutSolidIsRefused) {
    KoDbObjectPointer<KoDbBodyEntity> entity(mSolid, KoDbOpenMode::kForWrite);
    const std::size_t faces = entity->body().faces.size();
    EXPECT_EQ(entity->setBody(KoModelBody()), Vorn::eRefused);
    EXPECT_EQ(entity->body().faces.size(), faces);
}

// Named integer attributes of faces, and the naming data every face needs.
TEST_F(BodyEntityTest, AttributesByNameAndNamingDataOnEveryFace) {
    // A face on its own is enough for these calls; it needs no body or entity around it.
    KoModelFace face;
    KoArray<std::int32_t> values;
    // A leftover value shows that the call empties the array first. A name the face does not carry
    // is no error, just an empty result.
    values.append(99);
    EXPECT_EQ(KoDbQsk::getIntAttribsFromEntity(&face, kMark, values), KoKernel::Status::kOk);
    EXPECT_TRUE(values.isEmpty());
    // A second value under the same name joins the first instead of replacing it, and the order of
    // attaching is kept: 4, then 2. Values under another name stay out of the result.
    KoDbQsk::attachIntAttribToEntity(&face, kMark, 4);
    KoDbQsk::attachIntAttribToEntity(&face, kMark, 2);
    KoDbQsk::attachIntAttribToEntity(&face, L"Other", 1);
    KoDbQsk::getIntAttribsFromEntity(&face, kMark, values);
    EXPECT_EQ(std::vector<std::int32_t>(values.begin(), values.end()),
              (std::vector<std::int32_t>{4, 2}));
    // Takes the whole named entry away, leaving no empty one behind, and does not touch the other
    // name.
    KoDbQsk::removeIntAttribsFromEntity(&face, kMark);
    EXPECT_EQ(face.attributes, (std::vector<KoFaceAttribute>{{L"Other", {1}}}));
    EXPECT_EQ(KoDbQsk::attachIntAttribToEntity(nullptr, kMark, 1), KoKernel::Status::kUnsupported);
    EXPECT_EQ(KoDbQsk::attachIntAttribToEntity(&face, L"", 1), KoKernel::Status::kUnsupported);

    KoDbObjectPointer<KoDbEntity> solid(mSolid, KoDbOpenMode::kForRead);
    // A new box starts without naming data, so what is found further down was added by the call
    // under test.
    EXPECT_FALSE(KoDbAssocPersSubentManager::doesBodyHaveAllMandatoryPersSubentNamingData(
        &static_cast<KoDbBodyEntity*>(solid.object())->body()));
    // The database passed in has to be the one the entity lives in.
    KoDbDatabase other;
    EXPECT_EQ(KoDbAssocPersSubentManager::insureBodyHasMandatoryPersSubentNamingData(
                  &other, solid.object(), false),
              Vorn::eRefused);
    // The solid is open only for read here, yet its faces gain attributes: the call changes the
    // open mode itself and sets it back.
    EXPECT_EQ(KoDbAssocPersSubentManager::insureBodyHasMandatoryPersSubentNamingData(
                  &mDb, solid.object(), false),
              Vorn::eOk);
    EXPECT_FALSE(solid->isWriteEnabled()) << "open for read again";
    const KoModelBody& body = static_cast<KoDbBodyEntity*>(solid.object())->body();
    EXPECT_TRUE(KoDbAssocPersSubentManager::doesBodyHaveAllMandatoryPersSubentNamingData(&body));
    // Each face gets exactly one attribute, its position counted from one: the first face holds 1
    // and the sixth holds 6.
    for (std::size_t k = 0; k < body.faces.size(); ++k)
        EXPECT_EQ(body.faces[k].attributes,
                  (std::vector<KoFaceAttribute>{{KoDbAssocPersSubentManager::kNamingAttribute,
                                                 {static_cast<std::int32_t>(k + 1)}}}));
    // No body counts as a body without naming data, so callers get false rather than a crash.
    EXPECT_FALSE(KoDbAssocPersSubentManager::doesBodyHaveAllMandatoryPersSubentNamingData(nullptr));
}

} // namespace
