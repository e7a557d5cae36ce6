#pragma once
// An entity of a block (model space or a layout's paper space).

#include "kodb/KoDbObject.h"

class KoDbExtents;
class KoGeMatrix3d;

class KoDbEntity : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The block the entity was appended to (its owner).
    KoDbObjectId blockId() const { return ownerId(); }

    // Moves the entity by the matrix; the base cannot be moved.
    virtual Vorn::ErrorStatus subTransformBy(const KoGeMatrix3d& matrix);
    // The entity's box; false when it has none.
    virtual bool bounds(KoDbExtents& extents) const;
};
