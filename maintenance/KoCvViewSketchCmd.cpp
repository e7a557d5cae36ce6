#include "maintenance/KoCvViewSketchCmd.h"

void KoCvViewSketchCmd::execute() {}

void KoCvViewSketchCmd::regenSpaceEntities(KoCvViewSketchCmd& /*command*/) {}

void KoCvViewSketchCmd::regenViewSymbols() {}
