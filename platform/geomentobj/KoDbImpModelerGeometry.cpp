/*
 * Lends an entity's body out and takes it back, and reads or sets the look of single faces.
 * lendBody notes the shape it hands out; giveBackBody compares with that note to decide whether
 * the body stays, becomes a new one through setBody, or is rebuilt from the entity's text. The
 * face calls first turn the subentity index into a position with faceOf, and the setters then go
 * through the owner's changeShown.
 */
#include "geomentobj/KoDbImpModelerGeometry.h"

#include "geomentobj/KoBodyFile.h"
#include "geomentobj/KoDbBodyEntity.h"

KoDbImpModelerGeometry* KoDbImpModelerGeometry::getImpModelerGeometry(KoDbEntity* entity) {
    if (!entity || !entity->isKindOf(KoDbBodyEntity::desc()))
        return nullptr;
    return static_cast<KoDbBodyEntity*>(entity)->modelerGeometry();
}

KoModelBody* KoDbImpModelerGeometry::lendBody() {
    if (mOwner.mLent || !mOwner.hasBody())
        return nullptr;
    // The borrower's changes are the entity's: undo keeps what was before.
    if (mOwner.isWriteEnabled() && mOwner.assertWriteEnabled() != Vorn::eOk)
        return nullptr;
    // Set only once the undo record is made, so a failed record leaves nothing lent.
    mOwner.mLent = true;
    // Holding the old shape keeps it alive, so a replacement cannot come to lie at the same
    // address and pass for it in giveBackBody.
    mLentShape = mOwner.mBody.shape;
    return &mOwner.mBody;
}

void KoDbImpModelerGeometry::giveBackBody(KoModelBody* body) {
    if (!mOwner.mLent || body != &mOwner.mBody)
        return;
    // Must be cleared before setBody below, which refuses while the body is lent.
    mOwner.mLent = false;
    const auto lent = std::move(mLentShape);
    // Changed attributes are the body's own; a new solid makes a new body.
    if (mOwner.mBody.shape == lent && mOwner.mBody.faces.size() == mOwner.mFaces.size())
        return;
    // A copy, because setBody assigns mBody and must not read its argument from there.
    const KoModelBody changed = mOwner.mBody;
    if (mOwner.isWriteEnabled() && mOwner.setBody(changed) == Vorn::eOk)
        return;
    // Not the entity's to take: the body of the entity's own file again.
    KoModelBody before;
    if (KoBodyFile::fromText(mOwner.mBodyText, changed.id, before).ok() &&
        before.faces.size() == mOwner.mFaces.size())
        mOwner.mBody = std::move(before);
}

// Indexes count from 1 and positions from 0: with six faces, index 1 gives 0, index 6 gives 5, and
// 0 or 7 gives -1. Without a body mFaces is empty and every index gives -1.
int KoDbImpModelerGeometry::faceOf(const KoDbSubentId& subent) const {
    if (subent.type != KoDbSubentId::kFaceSubentType || subent.index < 1 ||
        static_cast<std::size_t>(subent.index) > mOwner.mFaces.size())
        return -1;
    return static_cast<int>(subent.index - 1);
}

bool KoDbImpModelerGeometry::getSubentColor(const KoDbSubentId& subent, KoCmColor& color) const {
    const int face = faceOf(subent);
    if (face < 0)
        return false;
    color = mOwner.mFaces[static_cast<std::size_t>(face)].color;
    return true;
}

bool KoDbImpModelerGeometry::getSubentMaterial(const KoDbSubentId& subent,
                                               KoDbObjectId& materialId) const {
    const int face = faceOf(subent);
    if (face < 0)
        return false;
    const KoDbHandle material = mOwner.mFaces[static_cast<std::size_t>(face)].material;
    materialId = material.isNull() || !mOwner.database()
                     ? KoDbObjectId::kNull
                     : KoDbObjectId(mOwner.database(), material);
    return true;
}

Vorn::ErrorStatus KoDbImpModelerGeometry::setSubentColor(const KoDbSubentId& subent,
                                                         const KoCmColor& color) {
    const int face = faceOf(subent);
    if (face < 0)
        return Vorn::eRefused;
    // The new revision is taken even when the face already had this colour.
    return mOwner.changeShown(
        [&] { mOwner.mFaces[static_cast<std::size_t>(face)].color = color; });
}

Vorn::ErrorStatus KoDbImpModelerGeometry::setSubentMaterial(const KoDbSubentId& subent,
                                                            const KoDbObjectId& materialId) {
    const int face = faceOf(subent);
    if (face < 0 || (!materialId.isNull() && materialId.database() != mOwner.database()))
        return Vorn::eRefused;
    return mOwner.changeShown([&] {
        mOwner.mFaces[static_cast<std::size_t>(face)].material = materialId.handle();
    });
}
