/*
 * Undoes face marking at scope exit: unless released, the destructor reopens each recorded solid,
 * borrows its body and strips the mark.
 */
#include "requests/KoCvFaceColorTagGuard.h"

#include "geomentobj/KoDbQsk.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbObjectPointer.h"
#include "requests/KoCvLentBody.h"

KoCvFaceColorTagGuard::~KoCvFaceColorTagGuard() {
    if (!mReleased && !mTags.isEmpty())
        removeTags();
    mTags.removeAll();
}

void KoCvFaceColorTagGuard::removeTags() {
    for (const KoCvFaceColorTag& tag : mTags) {
        KoDbObjectPointer<KoDbEntity> solid(tag.solidId, KoDbOpenMode::kForRead);
        if (solid.openStatus() != Vorn::eOk || solid->upgradeOpen() != Vorn::eOk)
            continue;
        solid->assertWriteEnabled(true, true);
        // Declared after solid, so the body is given back before the solid's pointer is destroyed.
        const KoCvLentBody body(solid.object());
        if (!body.get())
            continue;
        KoArray<KoModelFace*> faces;
        KoDbQsk::getAllFaces(body.get(), faces, false);
        // With 6 faces now, a recorded position 5 is handled and 6 is skipped.
        for (const int position : tag.faces)
            if (position >= 0 && position < faces.length())
                KoDbQsk::removeIntAttribsFromEntity(faces[position], kMarkName);
    }
}
