/*
 * Finds a viewport by searching the entities of the current document's current space for the first
 * one that has the wanted number. Every failure on the way, from no document manager to a space
 * that does not open, gives the same null id as a number not found.
 */
#include "kocore/KoEdViewport.h"

#include "kocore/KoApDocManager.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbViewport.h"

KoDbObjectId koedViewportIdFromNumber(int number) {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* current = documents ? documents->curDocument() : nullptr;
    KoDbDatabase* database = current ? current->database() : nullptr;
    if (!database)
        return KoDbObjectId::kNull;
    KoDbObjectPointer<KoDbBlockTableRecord> space(database->currentSpaceId(),
                                                  KoDbOpenMode::kForRead);
    if (space.openStatus() != Vorn::eOk)
        return KoDbObjectId::kNull;
    for (const KoDbObjectId& id : space->entityIds()) {
        // Entities that do not open as a viewport are passed over, so other kinds may stand in the
        // space.
        KoDbObjectPointer<KoDbViewport> viewport(id, KoDbOpenMode::kForRead);
        if (viewport.openStatus() == Vorn::eOk && viewport->number() == number)
            return id;
    }
    return KoDbObjectId::kNull;
}
