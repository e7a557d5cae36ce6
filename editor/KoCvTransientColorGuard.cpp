/*
 * Works out the colour a view symbol is drawn in and makes it the host's current entity colour
 * until the guard is destroyed. symbolColor() narrows the colour in steps: the entity's own, then
 * the view style's if it opens, then the layer's if the result still follows layer or block. The
 * guard does nothing for a null entity or one that is no view symbol.
 */
#include "editor/KoCvTransientColorGuard.h"

#include "kocore/KoEdColorSettings.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayerTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbSectionViewStyle.h"

namespace {

template <class Style>
void styleColor(const KoDbObjectId& styleId, KoCmEntityColor& color) {
    // A style that does not open leaves the colour as passed in, so the entity's own colour stays
    // in force.
    KoDbObjectPointer<Style> style(styleId, KoDbOpenMode::kForRead);
    if (style.openStatus() == Vorn::eOk)
        color = style->identifierColor();
}

KoCmEntityColor entityColor(const KoCmColor& color) {
    switch (color.colorMethod()) {
    case KoCmColor::Method::kByLayer:
        return KoCmEntityColor::ofMethod(KoCmEntityColor::kByLayer);
    case KoCmColor::Method::kByBlock:
        return KoCmEntityColor::ofMethod(KoCmEntityColor::kByBlock);
    case KoCmColor::Method::kByAci:
        return KoCmEntityColor::byIndex(color.colorIndex());
    default:
        return KoCmEntityColor::ofMethod(KoCmEntityColor::kNone);
    }
}

bool followsLayerOrBlock(const KoCmEntityColor& color) {
    switch (color.colorMethod()) {
    case KoCmEntityColor::kByLayer:
    case KoCmEntityColor::kByBlock:
        return true;
    case KoCmEntityColor::kByACI:
        // By-layer and by-block can also arrive as plain colour indexes, 256 and 0, and must be
        // resolved like the named methods.
        return color.colorIndex() == 256 || color.colorIndex() == 0;
    default:
        return false;
    }
}

} // namespace

KoCmEntityColor KoCvTransientColorGuard::symbolColor(const KoDbEntity& entity) {
    KoCmEntityColor color = entityColor(entity.color());
    if (entity.isKindOf(KoDbSectionSymbol::desc()))
        styleColor<KoDbSectionViewStyle>(static_cast<const KoDbViewSymbol&>(entity).styleId(),
                                         color);
    else if (entity.isKindOf(KoDbDetailSymbol::desc()))
        styleColor<KoDbDetailViewStyle>(static_cast<const KoDbViewSymbol&>(entity).styleId(),
                                        color);
    if (followsLayerOrBlock(color)) {
        KoDbObjectId layer = entity.layerId();
        // An entity with no layer yet takes the database's current layer. If there is no layer to
        // open at all, the colour falls back to index 7.
        if (layer.isNull() && entity.database() != nullptr)
            layer = entity.database()->clayer();
        KoDbObjectPointer<KoDbLayerTableRecord> record(layer, KoDbOpenMode::kForRead);
        color = record.openStatus() == Vorn::eOk ? record->color() : KoCmEntityColor::byIndex(7);
    }
    return color;
}

KoCvTransientColorGuard::KoCvTransientColorGuard(KoDbEntity* entity) {
    if (entity == nullptr || !entity->isKindOf(KoDbViewSymbol::desc()))
        return;
    const KoCmEntityColor color = symbolColor(*entity);
    // The old colour is read before the new one is set, and mSet is true only if both succeed;
    // otherwise the destructor has nothing to restore.
    mSet = koedGetCurrentEntityColor(mSaved) && koedSetCurrentEntityColor(color);
}

KoCvTransientColorGuard::~KoCvTransientColorGuard() {
    if (mSet)
        koedSetCurrentEntityColor(mSaved);
}
