#pragma once
// A point entity: one position. A jig follows the pointer with an invisible
// one; a command may leave one in a block as a placeholder.

#include "kodb/KoDbEntity.h"
#include "koge/KoGePoint3d.h"

class KoDbPoint : public KoDbEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbPoint() = default;
    explicit KoDbPoint(const KoGePoint3d& position) : mPosition(position) {}

    const KoGePoint3d& position() const { return mPosition; }
    // eRefused for a point that is not finite; in a database the point must
    // be open for write.
    Vorn::ErrorStatus setPosition(const KoGePoint3d& position);

    Vorn::ErrorStatus transformBy(const KoGeMatrix3d& matrix) override;
    bool bounds(KoDbExtents& extents) const override;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoGePoint3d mPosition;
};
