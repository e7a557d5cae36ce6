/*
 * Each create() call allocates a new overrule, separate from the shared msOverrule.
 */
#include "maintenance/KoCorvaneConstructionOverrule.h"

KoRxObject* KoCorvaneConstructionOverrule::create() {
    return new KoCorvaneConstructionOverrule;
}
