#include "velmirobj/KoDbViewRepSourceMgrUtil.h"

#include <map>

namespace {
std::map<KoDbDatabase*, KoDbObjectId>& modelSpaceSources() {
    static std::map<KoDbDatabase*, KoDbObjectId> sources;
    return sources;
}
} // namespace

KoDbObjectId KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(KoDbDatabase* database) {
    auto found = modelSpaceSources().find(database);
    return found == modelSpaceSources().end() ? KoDbObjectId::kNull : found->second;
}

namespace kotest {
void setModelSpaceViewSourceId(KoDbDatabase* database, const KoDbObjectId& sourceId) {
    if (sourceId.isNull())
        modelSpaceSources().erase(database);
    else
        modelSpaceSources()[database] = sourceId;
}

void resetModelSpaceViewSources() {
    modelSpaceSources().clear();
}
} // namespace kotest
