/*
 * Counts the open scopes of each database in one process-wide map; the destructor drops an entry
 * once its count returns to zero, so isUnlocked need only look for the key.
 */
#include "velmirobj/KoDbViewRepLayersUnlocker.h"

#include <map>

namespace {
std::map<const KoDbDatabase*, int>& depths() {
    static std::map<const KoDbDatabase*, int> open;
    return open;
}
} // namespace

KoDbViewRepLayersUnlocker::KoDbViewRepLayersUnlocker(KoDbDatabase* database) : mDatabase(database) {
    ++depths()[mDatabase];
}

KoDbViewRepLayersUnlocker::~KoDbViewRepLayersUnlocker() {
    auto open = depths().find(mDatabase);
    if (open != depths().end() && --open->second == 0)
        depths().erase(open);
}

bool KoDbViewRepLayersUnlocker::isUnlocked(const KoDbDatabase* database) {
    return depths().contains(database);
}
