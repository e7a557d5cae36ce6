/*
 * Finds the working database's globals, falling back to one shared set of defaults while no
 * database is current.
 */
#include "kodb/KoDbGlobals.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"

KoDbGlobals* getDefaultGlobals() {
    static KoDbGlobals defaults;
    return &defaults;
}

KoDbGlobals* kodbCurrentGlobals() {
    KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
    return working ? &working->globals() : getDefaultGlobals();
}
