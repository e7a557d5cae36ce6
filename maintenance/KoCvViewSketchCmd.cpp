/*
 * execute() answers eFailed, and both regeneration functions return without touching a drawing.
 */
#include "maintenance/KoCvViewSketchCmd.h"

Vorn::PromptStatus KoCvViewSketchCmd::execute() {
    return Vorn::eFailed;
}

void KoCvViewSketchCmd::regenSpaceEntities(KoCvViewSketchCmd& /*command*/) {}

void KoCvViewSketchCmd::regenViewSymbols() {}
