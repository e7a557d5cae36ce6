/*
 * Finds the source object a new view draws from, reusing one the drawing already has before making
 * another. createViewRepSource picks the path by source type. Both paths open the drawing's source
 * manager for write, look at what it records and, when nothing fits, go through addSource and then
 * store the new id on the manager. Storing the id comes last, so this code records a source only
 * once its setup has succeeded.
 */
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbNamedObject.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepMerrowSource.h"
#include "velmirobj/KoDbViewRepModelSpaceSource.h"
#include "velmirobj/KoDbViewRepSourceMgr.h"

namespace {

constexpr const wchar_t* kDictionaryKey = L"KoDbViewRepSourceMgr";

// A new object of the drawing owned by the manager, closed again.
template <class T, class Set>
Vorn::ErrorStatus addSource(KoDbViewRepSourceMgr& manager, T* source, KoDbObjectId& id, Set&& set) {
    // Until the database accepts the object nobody else owns it, so a refusal ends in delete
    // rather than close.
    if (manager.database()->addKoDbObject(id, source) != Vorn::eOk) {
        delete source;
        return Vorn::eRefused;
    }
    // The object is still open here, so its owner and then the caller's setup can be written. It
    // is closed on success and failure alike, and the first failing status is returned.
    Vorn::ErrorStatus status = source->setOwnerId(manager.objectId());
    if (status == Vorn::eOk)
        status = set(*source);
    source->close();
    return status;
}

Vorn::ErrorStatus modelSpaceSource(KoDbDatabase* database, KoDbObjectId& sourceId) {
    KoDbObjectPointer<KoDbViewRepSourceMgr> manager(
        KoDbViewRepSourceMgrUtil::viewRepSourceMgrId(database, true), KoDbOpenMode::kForWrite);
    if (manager.openStatus() != Vorn::eOk)
        return manager.openStatus();
    sourceId = manager->modelSpaceSourceId();
    // The manager can still hold the id of an erased source, so a non-null id is not enough. An
    // erased one is replaced below by a fresh source.
    if (!sourceId.isNull() && !sourceId.isErased())
        return Vorn::eOk;
    const Vorn::ErrorStatus status = addSource(*manager.object(), new KoDbViewRepModelSpaceSource,
                                               sourceId, [](auto&) { return Vorn::eOk; });
    return status == Vorn::eOk ? manager->setModelSpaceSourceId(sourceId) : status;
}

Vorn::ErrorStatus merrowSource(KoDbDatabase* database, const KoString& path,
                               KoDbObjectId& sourceId) {
    KoDbObjectPointer<KoDbViewRepSourceMgr> manager(
        KoDbViewRepSourceMgrUtil::viewRepSourceMgrId(database, true), KoDbOpenMode::kForWrite);
    if (manager.openStatus() != Vorn::eOk)
        return manager.openStatus();
    // The path identifies a Merrow source, so a second view of the same path shares the first
    // view's source. Sources that do not open are passed over.
    for (const KoDbObjectId& id : manager->getMerrowSourceIds()) {
        KoDbObjectPointer<KoDbViewRepMerrowSource> source(id, KoDbOpenMode::kForRead);
        if (source.openStatus() == Vorn::eOk && source->path() == path) {
            sourceId = id;
            return Vorn::eOk;
        }
    }
    // The path is set while addSource still has the new object open. It is what the search above
    // compares, so without it the next view of this path would get another source.
    const Vorn::ErrorStatus status =
        addSource(*manager.object(), new KoDbViewRepMerrowSource, sourceId,
                  [&](KoDbViewRepMerrowSource& made) { return made.set(path, 1); });
    return status == Vorn::eOk ? manager->addMerrowSourceId(sourceId) : status;
}

} // namespace

KoDbObjectId KoDbViewRepSourceMgrUtil::viewRepSourceMgrId(KoDbDatabase* database, bool create) {
    return kodbNamedObjectId<KoDbViewRepSourceMgr>(database, kDictionaryKey, create);
}

KoDbObjectId KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(KoDbDatabase* database) {
    KoDbObjectPointer<KoDbViewRepSourceMgr> manager(viewRepSourceMgrId(database, false),
                                                    KoDbOpenMode::kForRead);
    if (manager.openStatus() != Vorn::eOk)
        return KoDbObjectId::kNull;
    const KoDbObjectId id = manager->modelSpaceSourceId();
    // A source that undo took away is no source.
    return id.isErased() ? KoDbObjectId::kNull : id;
}

Vorn::ErrorStatus KoDbViewRepSourceMgrUtil::createViewRepSource(const KoDbViewRepInfo& info,
                                                                KoDbObjectId& sourceId) {
    // Cleared first, so a refused call does not leave the caller holding an id from earlier.
    sourceId = KoDbObjectId::kNull;
    KoDbDatabase* database = info.database();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    switch (info.sourceType()) {
    case KoDbViewRep::kModelSpace:
        return modelSpaceSource(database, sourceId);
    case KoDbViewRep::kMerrow:
        return info.sourceKey().isEmpty() ? Vorn::eRefused
                                          : merrowSource(database, info.sourceKey(), sourceId);
    case KoDbViewRep::kFile:
        break;
    }
    return Vorn::eRefused;
}
