/*
 * Keeps one hook object for the whole process, built at first use; its two operations are empty.
 */
#include "shell/KoCvTransmittalHook.h"

KoCvTransmittalHook& KoCvTransmittalHook::instance() {
    static KoCvTransmittalHook hook;
    return hook;
}

void KoCvTransmittalHook::registerTransmittalHandler() {}

void KoCvTransmittalHook::removeTransmittalHandler() {}
