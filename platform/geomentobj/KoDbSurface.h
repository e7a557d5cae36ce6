#pragma once
// A surface entity over a kernel body. The stand-in's kernel builds closed bodies only, so a
// surface is one too; the module tells it from a solid by its class alone.

#include "geomentobj/KoDbBodyEntity.h"

class KoDbSurface : public KoDbBodyEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};
