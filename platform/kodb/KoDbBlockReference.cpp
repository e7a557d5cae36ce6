/*
 * Stores a block reference as the handle of its block plus a transform, and files both. The handle
 * becomes a full object id only when asked for, by joining it with the reference's own database.
 * Every transform, whether set, composed or read from a file, must pass isUsable before it
 * replaces the current one.
 */
#include "kodb/KoDbBlockReference.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <cmath>

KORX_DEFINE_BUILTIN_CLASS(KoDbBlockReference, L"KoDbEntity")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbBlockReference", [] {
    return std::unique_ptr<KoDbObject>(new KoDbBlockReference);
});

// The entries are checked first so that the singularity test works on finite numbers only.
bool isUsable(const KoGeMatrix3d& matrix) {
    for (const auto& row : matrix.entry)
        for (double value : row)
            if (!std::isfinite(value))
                return false;
    return !matrix.isSingular();
}
} // namespace

KoDbObjectId KoDbBlockReference::blockTableRecord() const {
    return mBlock.isNull() || !database() ? KoDbObjectId::kNull : KoDbObjectId(database(), mBlock);
}

// Only the handle is kept, and a handle means something only within its own database, so an id
// from another one is refused. A reference not yet in a database can therefore take only a null
// id, which clears the block.
Vorn::ErrorStatus KoDbBlockReference::setBlockTableRecord(const KoDbObjectId& blockId) {
    if (!blockId.isNull() && blockId.database() != database())
        return Vorn::eRefused;
    return modify([&] { mBlock = blockId.handle(); });
}

Vorn::ErrorStatus KoDbBlockReference::setBlockTransform(const KoGeMatrix3d& transform) {
    if (!isUsable(transform))
        return Vorn::eRefused;
    return modify([&] { mTransform = transform; });
}

// The new matrix stands on the left, so it acts last. With a block transform that moves x by 5 and
// a matrix that doubles, x = 1 goes to 6 and then to 12.
Vorn::ErrorStatus KoDbBlockReference::transformBy(const KoGeMatrix3d& matrix) {
    return setBlockTransform(matrix * mTransform);
}

// Writes the handle, then the matrix row by row, as dwgInFields expects.
void KoDbBlockReference::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeHandle(mBlock);
    for (const auto& row : mTransform.entry)
        for (double value : row)
            filer.writeDouble(value);
}

Vorn::ErrorStatus KoDbBlockReference::dwgInFields(KoDbDwgFiler& filer) {
    const KoDbHandle block = filer.readHandle();
    KoGeMatrix3d transform;
    for (auto& row : transform.entry)
        for (double& value : row)
            value = filer.readDouble();
    if (filer.status() != KoDbDwgFiler::eOk || !isUsable(transform))
        return Vorn::eOpenFailed;
    mBlock = block;
    mTransform = transform;
    return Vorn::eOk;
}
