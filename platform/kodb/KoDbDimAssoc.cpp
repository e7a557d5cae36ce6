/*
 * Links a dimension to a viewport by handle within one drawing, and finds a viewport's links by
 * walking the whole database. Setters check the id's drawing and then make the change inside
 * modify(); getters turn the handle back into an id of the association's own database. There is no
 * index, so each search tries to open every object in the drawing.
 */
#include "kodb/KoDbDimAssoc.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbViewport.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbDimAssoc, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbDimAssoc",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbDimAssoc); });

// Only the handle is kept, so an id from another drawing would later resolve against the wrong
// database. A null id passes.
Vorn::ErrorStatus sameDrawing(const KoDbObject& object, const KoDbObjectId& id) {
    return id.isNull() || id.database() == object.database() ? Vorn::eOk : Vorn::eRefused;
}
} // namespace

KoDbObjectId KoDbDimAssoc::dimObjId() const {
    return mDimension.isNull() ? KoDbObjectId::kNull : KoDbObjectId(database(), mDimension);
}

Vorn::ErrorStatus KoDbDimAssoc::setDimObjId(const KoDbObjectId& dimensionId) {
    if (sameDrawing(*this, dimensionId) != Vorn::eOk)
        return Vorn::eRefused;
    return modify([&] { mDimension = dimensionId.handle(); });
}

KoDbObjectId KoDbDimAssoc::viewportId() const {
    return mViewport.isNull() ? KoDbObjectId::kNull : KoDbObjectId(database(), mViewport);
}

Vorn::ErrorStatus KoDbDimAssoc::setViewportId(const KoDbObjectId& viewportId) {
    if (sameDrawing(*this, viewportId) != Vorn::eOk)
        return Vorn::eRefused;
    return modify([&] { mViewport = viewportId.handle(); });
}

Vorn::ErrorStatus KoDbDimAssoc::updateDimension(bool, bool) {
    return modify([&] { ++mUpdates; });
}

void KoDbDimAssoc::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeHandle(mDimension);
    filer.writeHandle(mViewport);
    filer.writeInt32(mUpdates);
}

Vorn::ErrorStatus KoDbDimAssoc::dwgInFields(KoDbDwgFiler& filer) {
    const KoDbHandle dimension = filer.readHandle();
    const KoDbHandle viewport = filer.readHandle();
    const std::int32_t updates = filer.readInt32();
    // Everything is read and checked before a member is set, so a failed read leaves the
    // association as it was.
    if (filer.status() != KoDbDwgFiler::eOk || updates < 0)
        return Vorn::eOpenFailed;
    mDimension = dimension;
    mViewport = viewport;
    mUpdates = updates;
    return Vorn::eOk;
}

Vorn::ErrorStatus kodbGetDimAssocIds(const KoDbObjectId& viewportId, KoDbObjectIdArray& ids) {
    {
        // The inner block ends this pointer before the walk below reaches the same viewport.
        KoDbObjectPointer<KoDbViewport> viewport(viewportId, KoDbOpenMode::kForRead);
        if (viewport.openStatus() != Vorn::eOk)
            return Vorn::eInvalidId;
    }
    for (const KoDbObjectId& id : viewportId.database()->objectIds()) {
        KoDbObjectPointer<KoDbDimAssoc> association(id, KoDbOpenMode::kForRead);
        // Objects of another class do not open as a KoDbDimAssoc and are passed over. Ids already
        // in the array stay.
        if (association.openStatus() == Vorn::eOk && association->viewportId() == viewportId)
            ids.append(id);
    }
    return Vorn::eOk;
}
