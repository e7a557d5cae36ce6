#pragma once
// An entity of a block (model space or a layout's paper space).

#include "kodb/KoCmColor.h"
#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbObject.h"

#include <cstdint>

class KoDbDatabase;
class KoDbExtents;
class KoGeMatrix3d;

class KoDbEntity : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The block the entity was appended to (its owner).
    KoDbObjectId blockId() const { return ownerId(); }

    // Moves the entity's geometry by the matrix. Needs the entity open for
    // write; eRefused for an entity without geometry it can move, or for a
    // matrix that would leave it degenerate.
    virtual Vorn::ErrorStatus transformBy(const KoGeMatrix3d& matrix);
    // The entity's colour and material; an entity class that keeps neither
    // has its layer's colour and no material of its own.
    virtual KoCmColor color() const { return KoCmColor(); }
    virtual KoDbObjectId materialId() const { return KoDbObjectId::kNull; }

    // The entity's layer (null: none). Kept in memory only: the drawing file
    // of the stand-in does not carry it.
    const KoDbObjectId& layerId() const { return mLayer; }
    void setLayer(const KoDbObjectId& layer) { mLayer = layer; }

    // The host's move of what a transient or dragged entity draws; the base
    // cannot be moved.
    virtual Vorn::ErrorStatus subTransformBy(const KoGeMatrix3d& matrix);
    // The entity's box; false when it has none.
    virtual bool bounds(KoDbExtents& extents) const;

    // The colour an entity that keeps none in the drawing is drawn in (a
    // transient's), by layer until set. In memory only.
    const KoCmEntityColor& entityColor() const { return mEntityColor; }
    void setEntityColor(const KoCmEntityColor& color) { mEntityColor = color; }
    // Alpha 0 (clear) to 255 (opaque); kTransparencyByLayer until set.
    static constexpr int kTransparencyByLayer = -1;
    int transparency() const { return mTransparency; }
    void setTransparency(std::uint8_t alpha) { mTransparency = alpha; }
    // 0 visible, 1 invisible.
    enum Visibility : int { kVisible = 0, kInvisible = 1 };
    Visibility visibility() const { return mVisibility; }
    void setVisibility(Visibility visibility) { mVisibility = visibility; }
    // The database's current layer, colour and transparency by layer.
    void setDatabaseDefaults(const KoDbDatabase* database);

    // Drawn highlighted on screen until unhighlighted; not part of the
    // drawing, so an entity open for read may change it.
    void highlight() const { mHighlighted = true; }
    void unhighlight() const { mHighlighted = false; }
    bool isHighlighted() const { return mHighlighted; }

private:
    KoDbObjectId mLayer;
    KoCmEntityColor mEntityColor;
    int mTransparency = kTransparencyByLayer;
    Visibility mVisibility = kVisible;
    mutable bool mHighlighted = false;
};
