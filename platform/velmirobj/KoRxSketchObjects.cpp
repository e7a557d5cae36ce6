/*
 * Stores sketches as a tag and a list of entity handles, with three more handles for symbol
 * sketches, and turns handles into ids of the sketch's own database when asked. Setters change
 * fields inside modify, after refusing ids of another database. Filing writes the base fields and
 * then the subclass's through writeMore; reading must follow the same order through readMore.
 * Geometry is exported by opening each entity and copying it into new curves.
 */
#include "velmirobj/KoRxSketchObject.h"
#include "velmirobj/KoRxSymbolSketch.h"

#include "kodb/KoDbCircle.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPolyline.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "kout/KoRxClass.h"
#include "velmirobj/KoDbFiledState.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoRxSketchObject, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoRxFreeSketch, L"KoRxSketchObject")
KORX_DEFINE_BUILTIN_CLASS(KoRxSymbolSketch, L"KoRxSketchObject")
KORX_DEFINE_BUILTIN_CLASS(KoRxSectionSketch, L"KoRxSymbolSketch")
KORX_DEFINE_BUILTIN_CLASS(KoRxDetailSketch, L"KoRxSymbolSketch")

namespace {
// Only the three concrete kinds are registered for filing; the two base classes have no entry.
const KoDbDwgFile::FiledClass kFree(L"KoRxFreeSketch", kodbCreateFiled<KoRxFreeSketch>);
const KoDbDwgFile::FiledClass kSection(L"KoRxSectionSketch", kodbCreateFiled<KoRxSectionSketch>);
const KoDbDwgFile::FiledClass kDetail(L"KoRxDetailSketch", kodbCreateFiled<KoRxDetailSketch>);

void appendCurves(const KoDbObjectId& entityId, KoArray<KoGeCurve3d*>& curves) {
    if (KoDbObjectPointer<KoDbPolyline> polyline(entityId, KoDbOpenMode::kForRead);
        polyline.openStatus() == Vorn::eOk) {
        // The modulo closes the outline: with 4 points and 4 segments, segment 3 runs from point 3
        // back to point 0. An open polyline of 4 points has 3 segments and never wraps.
        const std::vector<KoGePoint3d>& points = polyline->vertices();
        for (int i = 0; i < polyline->numSegments(); ++i)
            curves.append(
                new KoGeLineSeg3d(points[static_cast<std::size_t>(i)],
                                  points[(static_cast<std::size_t>(i) + 1) % points.size()]));
        return;
    }
    if (KoDbObjectPointer<KoDbCircle> circle(entityId, KoDbOpenMode::kForRead);
        circle.openStatus() == Vorn::eOk)
        curves.append(new KoGeCircArc3d(circle->center(), circle->normal(), circle->radius()));
}
} // namespace

// A sketch outside a database has nothing to resolve handles against, so it gives null ids.
KoDbObjectId KoRxSketchObject::id(KoDbHandle handle) const {
    return handle.isNull() || !database() ? KoDbObjectId::kNull : KoDbObjectId(database(), handle);
}

Vorn::ErrorStatus KoRxSketchObject::setSketchTag(std::int16_t tag) {
    return modify([&] { mTag = tag; });
}

KoDbObjectIdArray KoRxSketchObject::getEntities() const {
    KoDbObjectIdArray ids;
    for (KoDbHandle handle : mEntities)
        ids.append(id(handle));
    return ids;
}

Vorn::ErrorStatus KoRxSketchObject::addEntities(const KoDbObjectIdArray& entityIds) {
    // All ids are checked before the first is added, so a refused list leaves the sketch
    // unchanged.
    for (const KoDbObjectId& entity : entityIds)
        if (entity.isNull() || entity.database() != database())
            return Vorn::eRefused;
    return modify([&] {
        // The search sees ids added a moment ago, so repeats within the list are dropped too:
        // holding A and given A, B, B, the sketch ends with A, B.
        for (const KoDbObjectId& entity : entityIds)
            if (std::find(mEntities.begin(), mEntities.end(), entity.handle()) == mEntities.end())
                mEntities.push_back(entity.handle());
    });
}

void KoRxSketchObject::exportGeometry(KoArray<KoGeCurve3d*>& curves) const {
    for (KoDbHandle handle : mEntities)
        appendCurves(id(handle), curves);
}

void KoRxSketchObject::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeInt16(mTag);
    filer.writeUInt32(static_cast<std::uint32_t>(mEntities.size()));
    for (KoDbHandle handle : mEntities)
        filer.writeHandle(handle);
    writeMore(filer);
}

Vorn::ErrorStatus KoRxSketchObject::dwgInFields(KoDbDwgFiler& filer) {
    const std::int16_t tag = filer.readInt16();
    std::vector<KoDbHandle> entities;
    const std::uint32_t count = filer.readUInt32();
    // The filer's status is tested on each pass, so a count larger than the data stops at the
    // first failed read. Tag and entities are assigned only once everything, the subclass's fields
    // included, has been read.
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i)
        entities.push_back(filer.readHandle());
    if (!readMore(filer) || filer.status() != KoDbDwgFiler::eOk)
        return Vorn::eOpenFailed;
    mTag = tag;
    mEntities = std::move(entities);
    return Vorn::eOk;
}

// A null id passes the check, which lets a link be cleared.
Vorn::ErrorStatus KoRxSymbolSketch::setHandle(KoDbHandle& field, const KoDbObjectId& value) {
    if (!value.isNull() && value.database() != database())
        return Vorn::eRefused;
    return modify([&] { field = value.handle(); });
}

Vorn::ErrorStatus KoRxSymbolSketch::setChildViewId(const KoDbObjectId& viewRepId) {
    return setHandle(mChildView, viewRepId);
}

Vorn::ErrorStatus KoRxSymbolSketch::setDefinitionEntityId(const KoDbObjectId& entityId) {
    Vorn::ErrorStatus status = setHandle(mDefinition, entityId);
    // Null only clears the link, since addEntities would refuse it. A replaced definition stays
    // among the entities, and setting the same one again adds no duplicate.
    if (status == Vorn::eOk && !entityId.isNull()) {
        KoDbObjectIdArray ids;
        ids.append(entityId);
        status = addEntities(ids);
    }
    return status;
}

Vorn::ErrorStatus KoRxSymbolSketch::setSymbolObjId(const KoDbObjectId& symbolId) {
    return setHandle(mSymbol, symbolId);
}

// A symbol sketch read back keeps its handles as filed; they may name objects
// another read brings in later.
void KoRxSymbolSketch::writeMore(KoDbDwgFiler& filer) const {
    filer.writeHandle(mChildView);
    filer.writeHandle(mDefinition);
    filer.writeHandle(mSymbol);
}

// Reads in writeMore's order, and sets the fields only when all three handles were read.
bool KoRxSymbolSketch::readMore(KoDbDwgFiler& filer) {
    const KoDbHandle child = filer.readHandle();
    const KoDbHandle definition = filer.readHandle();
    const KoDbHandle symbol = filer.readHandle();
    if (filer.status() != KoDbDwgFiler::eOk)
        return false;
    mChildView = child;
    mDefinition = definition;
    mSymbol = symbol;
    return true;
}
