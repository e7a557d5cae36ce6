/*
 * Holds the origin block and the work set as bare handles and joins them with the object's own
 * database whenever ids are asked for. Setters go through modify, so the object must be open for
 * write and its prior state goes to the undo history before the assignment. The field writer and
 * reader must keep one order: origin, count, then that many handles.
 */
#include "kodb/KoDbLongTransaction.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoDbLongTransaction, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbLongTransaction", [] {
    return std::unique_ptr<KoDbObject>(new KoDbLongTransaction);
});
} // namespace

KoDbObjectId KoDbLongTransaction::originBlock() const {
    return KoDbObjectId(database(), mOrigin);
}

Vorn::ErrorStatus KoDbLongTransaction::setOriginBlock(const KoDbObjectId& blockId) {
    return modify([&] { mOrigin = blockId.handle(); });
}

Vorn::ErrorStatus KoDbLongTransaction::addToWorkSet(const KoDbObjectId& id) {
    if (id.isNull())
        return Vorn::eInvalidId;
    // Testing first keeps each handle in the set once, and a repeated add answers eOk even when
    // the object is not open for write.
    if (workSetHas(id))
        return Vorn::eOk;
    return modify([&] { mWorkSet.push_back(id.handle()); });
}

Vorn::ErrorStatus KoDbLongTransaction::removeFromWorkSet(const KoDbObjectId& id) {
    if (!workSetHas(id))
        return Vorn::eInvalidId;
    return modify([&] { std::erase(mWorkSet, id.handle()); });
}

bool KoDbLongTransaction::workSetHas(const KoDbObjectId& id) const {
    // Only handles are stored, so an id of another database with an equal handle must be turned
    // away here.
    return !id.isNull() && id.database() == database() &&
           std::find(mWorkSet.begin(), mWorkSet.end(), id.handle()) != mWorkSet.end();
}

KoDbLongTransaction::WorkSetIterator KoDbLongTransaction::newWorkSetIterator() const {
    KoDbObjectIdArray ids;
    for (KoDbHandle handle : mWorkSet)
        ids.append(KoDbObjectId(database(), handle));
    return WorkSetIterator(std::move(ids));
}

void KoDbLongTransaction::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeHandle(mOrigin);
    filer.writeUInt32(static_cast<std::uint32_t>(mWorkSet.size()));
    for (KoDbHandle handle : mWorkSet)
        filer.writeHandle(handle);
}

Vorn::ErrorStatus KoDbLongTransaction::dwgInFields(KoDbDwgFiler& filer) {
    const KoDbHandle origin = filer.readHandle();
    const std::uint32_t count = filer.readUInt32();
    std::vector<KoDbHandle> workSet;
    // The status test stops the loop at the first failed read, whatever the count says.
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i)
        workSet.push_back(filer.readHandle());
    if (filer.status() != KoDbDwgFiler::eOk)
        return Vorn::eOpenFailed;
    // Nothing is assigned before the whole read has succeeded, so a failed one leaves the fields
    // as they were.
    mOrigin = origin;
    mWorkSet = std::move(workSet);
    return Vorn::eOk;
}
