// The marks of faces whose colour or material is not their solid's.

#include "requests/KoCvViewRepUtil.h"

#include "geomentobj/KoDb3dSolid.h"
#include "geomentobj/KoDbQsk.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoRxClass.h"
#include "requests/KoCvLentBody.h"
#include "requests/KoCvSnapshotBodies.h"

namespace {

constexpr const wchar_t* kMark = KoCvFaceColorTagGuard::kMarkName;

// The face at the position has a colour or material of its own that is not
// the solid's.
bool looksApart(const KoDbImpModelerGeometry& geometry, const KoDbEntity& solid, int position) {
    const KoDbSubentId face{KoDbSubentId::kFaceSubentType, position + 1};
    KoCmColor color;
    if (geometry.getSubentColor(face, color) && !color.isNone() && color != solid.color())
        return true;
    KoDbObjectId material;
    return geometry.getSubentMaterial(face, material) && !material.isNull() &&
           material != solid.materialId();
}

// Brings the marks of one solid's faces up to date; the positions newly
// marked (or marked again) are appended.
void tagSolid(KoDbEntity& solid, KoArray<int>& recorded) {
    const KoCvLentBody body(&solid);
    if (!body.get())
        return;
    KoArray<KoModelFace*> faces;
    KoDbQsk::getAllFaces(body.get(), faces, false);
    for (int k = 0; k < faces.length(); ++k) {
        KoModelFace* face = faces[k];
        const bool apart = looksApart(*body.geometry(), solid, k);
        KoArray<std::int32_t> marks;
        KoDbQsk::getIntAttribsFromEntity(face, kMark, marks);
        if (marks.isEmpty()) {
            if (!apart)
                continue;
        } else if (!apart) {
            KoDbQsk::removeIntAttribsFromEntity(face, kMark);
            continue;
        } else if (marks[0] == k) {
            continue;
        } else {
            // Marked with a position the face no longer has.
            KoDbQsk::removeIntAttribsFromEntity(face, kMark);
        }
        KoDbQsk::attachIntAttribToEntity(face, kMark, k);
        recorded.append(k);
    }
}

} // namespace

Vorn::ErrorStatus KoCvViewRepUtil::tagFaceColors(KoDbDatabase* database,
                                                 KoDbObjectIdArray& changedBodies,
                                                 KoCvFaceColorTags& tags) {
    tags.removeAll();
    for (const KoDbObjectId& id : koCvSnapshotBodyIds(database)) {
        // Surfaces and regions keep no marks.
        const KoRxClass* type = id.objectClass();
        if (!type || !type->isDerivedFrom(KoDb3dSolid::desc()))
            continue;
        KoDbObjectPointer<KoDbEntity> solid(id, KoDbOpenMode::kForRead);
        if (solid.openStatus() != Vorn::eOk || solid->upgradeOpen() != Vorn::eOk)
            continue;
        KoCvFaceColorTag tag;
        tag.solidId = id;
        tagSolid(*solid.object(), tag.faces);
        if (tag.faces.isEmpty())
            continue;
        if (changedBodies.find(id) < 0)
            changedBodies.append(id);
        tags.append(tag);
    }
    return Vorn::eOk;
}
