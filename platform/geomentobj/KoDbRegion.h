#pragma once
// A region entity over a kernel body; like a surface, a closed body in the stand-in's kernel, told
// from a solid by its class.

#include "geomentobj/KoDbBodyEntity.h"

class KoDbRegion : public KoDbBodyEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};
