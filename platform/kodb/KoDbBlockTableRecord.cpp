/*
 * Holds a block's name, its layout and the ordered handles of its entities. Entities are owned by
 * the database; appendKoDbEntity passes them on and remembers only the handle. Because handles can
 * outlive what they name, entityIds checks each one against the database before returning it.
 */
#include "kodb/KoDbBlockTableRecord.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbViewport.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbBlockTableRecord, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbBlockTableRecord", [] {
    return std::unique_ptr<KoDbObject>(new KoDbBlockTableRecord);
});
} // namespace

Vorn::ErrorStatus KoDbBlockTableRecord::getName(KoString& name) const {
    name = KoString(mName);
    return Vorn::eOk;
}

// Changes only the record's own name. The block table still finds the record under the old key
// until KoDbBlockTable::rename is called.
Vorn::ErrorStatus KoDbBlockTableRecord::setName(const wchar_t* name) {
    if (name == nullptr || *name == L'\0') {
        return Vorn::eRefused;
    }
    return modify([&] { mName = name; });
}

KoDbObjectId KoDbBlockTableRecord::getLayoutId() const {
    return mLayout.isNull() ? KoDbObjectId::kNull : KoDbObjectId(database(), mLayout);
}

// A null id clears the layout, and isLayout then answers false.
Vorn::ErrorStatus KoDbBlockTableRecord::setLayoutId(const KoDbObjectId& layoutId) {
    return modify([&] { mLayout = layoutId.handle(); });
}

// The entity must not be in a database yet. On eRefused nothing has changed and the caller still
// owns it; on success the database does.
Vorn::ErrorStatus KoDbBlockTableRecord::appendKoDbEntity(KoDbObjectId& id, KoDbEntity* entity) {
    id = KoDbObjectId::kNull;
    if (entity == nullptr || entity->database() != nullptr || !isWriteEnabled() ||
        database() == nullptr) {
        return Vorn::eRefused;
    }
    assertWriteEnabled();
    if (entity->isKindOf(KoDbViewport::desc())) {
        auto* viewport = static_cast<KoDbViewport*>(entity);
        // Zero means not numbered yet; a viewport that already has a number keeps it. The new
        // number is one more than the viewports found here, so the first gets 1 and the third gets
        // 3. Erased viewports still count, since resident returns them too.
        if (viewport->mNumber == 0) {
            int viewports = 0;
            for (KoDbHandle handle : mEntities) {
                KoDbObject* object = database()->resident(handle);
                viewports += object != nullptr && object->isKindOf(KoDbViewport::desc()) ? 1 : 0;
            }
            viewport->mNumber = viewports + 1;
        }
    }
    // This comes after the numbering, so reactors told of the append see the final number. They
    // run before the owner is set and before the block lists the entity.
    database()->addKoDbObject(id, entity);
    entity->setOwnerId(objectId());
    mEntities.push_back(id.handle());
    return Vorn::eOk;
}

KoDbObjectIdArray KoDbBlockTableRecord::entityIds() const {
    KoDbObjectIdArray ids;
    // An undone append, or a file read without the erased entities, leaves
    // handles that name nothing.
    for (KoDbHandle handle : mEntities) {
        // Erased entities are still resident and stay in the result; those whose append was undone
        // are left out.
        if (database() != nullptr && database()->resident(handle) != nullptr) {
            ids.append(KoDbObjectId(database(), handle));
        }
    }
    return ids;
}

void KoDbBlockTableRecord::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeString(mName);
    filer.writeHandle(mLayout);
    filer.writeUInt32(static_cast<std::uint32_t>(mEntities.size()));
    for (KoDbHandle handle : mEntities) {
        filer.writeHandle(handle);
    }
}

Vorn::ErrorStatus KoDbBlockTableRecord::dwgInFields(KoDbDwgFiler& filer) {
    std::wstring name = filer.readString();
    KoDbHandle layout = filer.readHandle();
    std::uint32_t count = filer.readUInt32();
    std::vector<KoDbHandle> entities;
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i) {
        entities.push_back(filer.readHandle());
    }
    // The entity handles are not looked up here, as the objects they name need not be loaded yet;
    // entityIds filters them later.
    if (filer.status() != KoDbDwgFiler::eOk || name.empty()) {
        return Vorn::eOpenFailed;
    }
    mName = std::move(name);
    mLayout = layout;
    mEntities = std::move(entities);
    return Vorn::eOk;
}
