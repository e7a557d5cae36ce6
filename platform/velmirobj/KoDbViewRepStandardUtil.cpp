/*
 * Reads and writes the drawing standard through a single named object of the drawing. Both entry
 * points check the database, look up the object's id through standardId, open the object and copy
 * the info out or in. They differ when no object exists and create is false: reading falls back to
 * the defaults, writing fails.
 */
#include "velmirobj/KoDbViewRepStandardUtil.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbNamedObject.h"
#include "velmirobj/KoDbViewRepStandard.h"

namespace {
// The stored standard's object; null when there is none and create is false.
KoDbObjectId standardId(KoDbDatabase* database, bool create) {
    return kodbNamedObjectId<KoDbViewRepStandard>(database, KoDbViewRepStandardUtil::kDictionaryKey,
                                                  create);
}
} // namespace

Vorn::ErrorStatus KoDbViewRepStandardUtil::viewRepStandardInfo(KoDbDatabase* database,
                                                               KoDbViewRepStandardInfo& info,
                                                               bool create) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    const KoDbObjectId id = standardId(database, create);
    // With create set, a null id means the object could not be made, which is an error. Without
    // it, the drawing simply has no stored standard, and the caller gets the defaults, such as a
    // resolution of 150.
    if (id.isNull()) {
        if (create)
            return Vorn::eInvalidId;
        info = KoDbViewRepStandardInfo();
        return Vorn::eOk;
    }
    KoDbObjectPointer<KoDbViewRepStandard> standard(id, KoDbOpenMode::kForRead);
    if (standard.openStatus() != Vorn::eOk)
        return standard.openStatus();
    info = standard->info();
    return Vorn::eOk;
}

Vorn::ErrorStatus
KoDbViewRepStandardUtil::setViewRepStandardInfo(KoDbDatabase* database,
                                                const KoDbViewRepStandardInfo& info, bool create) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    const KoDbObjectId id = standardId(database, create);
    if (id.isNull())
        return Vorn::eInvalidId;
    KoDbObjectPointer<KoDbViewRepStandard> standard(id, KoDbOpenMode::kForWrite);
    if (standard.openStatus() != Vorn::eOk)
        return standard.openStatus();
    return standard->setInfo(info);
}
