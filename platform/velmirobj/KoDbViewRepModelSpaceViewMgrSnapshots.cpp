// The model-space view manager's manifests and snapshot updates.

#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"

#include "win/Paths.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

namespace {
// The process id keeps apart processes that share the folder, and the database's address keeps
// apart the databases of one process. The name thus holds only while this database is in memory.
KoString privateFile(const char* kind, const KoDbDatabase* database) {
    const std::string folder = win::userTempFolder();
    if (folder.empty())
        return KoString();
    // The longest name fits: 16 characters of kind, two dashes, at most 20 for the process id, 16
    // hex digits and 9 of extension make 63, plus the terminator.
    char name[96];
    std::snprintf(name, sizeof name, "%s-%ld-%llx.manifest", kind, static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(database)));
    return KoString::fromUtf8(folder + name);
}
} // namespace

KoString KoDbViewRepModelSpaceViewMgr::manifestFilePath() const {
    return privateFile("ModelSpaceBodies", mDatabase);
}

KoString KoDbViewRepModelSpaceViewMgr::merrowManifestFilePath() const {
    return privateFile("MerrowBodies", mDatabase);
}

void KoDbViewRepModelSpaceViewMgr::updateModelSpaceViewSnapshot(
    const KoDbObjectIdArray& viewRepIds) {
    for (const KoDbObjectId& viewRepId : viewRepIds)
        setViewDirty(viewRepId, false);
    // An empty list is recorded too.
    mSnapshotUpdates.push_back({false, viewRepIds});
}

void KoDbViewRepModelSpaceViewMgr::updateMerrowViewSnapshot(const KoDbObjectIdArray& viewRepIds) {
    for (const KoDbObjectId& viewRepId : viewRepIds)
        setViewDirty(viewRepId, false);
    mSnapshotUpdates.push_back({true, viewRepIds});
}
