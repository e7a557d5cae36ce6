#include "kocore/KoGsFunctions.h"

#include "kodrawbridge/KoGsManager.h"

// The stand-in host has one graphics manager for every view.
KoGsManager* kogsGetGsManager(KoGsView*) {
    return KoGsManager::current();
}
