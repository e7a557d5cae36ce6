#pragma once
// An entity of a block (model space or a layout's paper space).

#include "kodb/KoDbObject.h"

class KoDbEntity : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The block the entity was appended to (its owner).
    KoDbObjectId blockId() const { return ownerId(); }
};
