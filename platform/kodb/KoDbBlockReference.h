#pragma once
// A reference to a block: the block's entities shown through a transform
// (the block's own coordinates onto those of the reference's owner).

#include "kodb/KoDbEntity.h"
#include "koge/KoGeMatrix3d.h"

class KoDbBlockReference : public KoDbEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId blockTableRecord() const;
    Vorn::ErrorStatus setBlockTableRecord(const KoDbObjectId& blockId);
    const KoGeMatrix3d& blockTransform() const { return mTransform; }
    // eRefused for a matrix with an entry that is not finite or no inverse.
    Vorn::ErrorStatus setBlockTransform(const KoGeMatrix3d& transform);
    // Applies the matrix after the block transform.
    Vorn::ErrorStatus transformBy(const KoGeMatrix3d& matrix) override;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoDbHandle mBlock;
    KoGeMatrix3d mTransform;
};
