#pragma once
// Scope object: the kernel body of a solid, surface or region, lent by its
// modeler geometry and given back when the scope ends. Lent from an entity
// open for write, the body may be changed (the entity's undo keeps what was
// before).

#include "geomentobj/KoDbImpModelerGeometry.h"

class KoDbEntity;
struct KoModelBody;

class KoCvLentBody {
public:
    explicit KoCvLentBody(KoDbEntity* entity)
        : mGeometry(KoDbImpModelerGeometry::getImpModelerGeometry(entity)),
          mBody(mGeometry ? mGeometry->lendBody() : nullptr) {}
    ~KoCvLentBody() {
        if (mBody)
            mGeometry->giveBackBody(mBody);
    }
    KoCvLentBody(const KoCvLentBody&) = delete;
    KoCvLentBody& operator=(const KoCvLentBody&) = delete;

    // Null when the entity has no modeler geometry or no body to lend.
    KoModelBody* get() const { return mBody; }
    KoDbImpModelerGeometry* geometry() const { return mGeometry; }

private:
    KoDbImpModelerGeometry* mGeometry;
    KoModelBody* mBody;
};
