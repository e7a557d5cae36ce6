#pragma once
// A solid of the host's model: a closed kernel body.

#include "geomentobj/KoDbBodyEntity.h"

class KoDb3dSolid : public KoDbBodyEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};
