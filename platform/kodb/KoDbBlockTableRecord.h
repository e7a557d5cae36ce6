#pragma once
// A block of entities: the model space "*Model_Space" or a layout's paper space.

#include "kodb/KoDbObject.h"
#include "kout/KoString.h"

#include <vector>

class KoDbEntity;

class KoDbBlockTableRecord : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    Vorn::ErrorStatus getName(KoString& name) const;
    Vorn::ErrorStatus setName(const wchar_t* name);
    bool isLayout() const { return !mLayout.isNull(); }
    KoDbObjectId getLayoutId() const;
    Vorn::ErrorStatus setLayoutId(const KoDbObjectId& layoutId);

    // Adds the entity to the database, owned by this block, and appends it.
    // The entity stays open for write. Needs the block open for write.
    Vorn::ErrorStatus appendKoDbEntity(KoDbObjectId& id, KoDbEntity* entity);
    // The ids of the entities appended, in order; erased ones included.
    KoDbObjectIdArray entityIds() const;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::wstring mName;
    KoDbHandle mLayout;
    std::vector<KoDbHandle> mEntities;
};
