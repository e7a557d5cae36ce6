/*
 * Hands out the one host services object, made on first call.
 */
#include "kodb/KoDbHostApplicationServices.h"

KoDbHostApplicationServices* kodbHostApplicationServices() {
    static KoDbHostApplicationServices services;
    return &services;
}
