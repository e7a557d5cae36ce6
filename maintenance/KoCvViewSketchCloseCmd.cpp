#include "maintenance/KoCvViewSketchCloseCmd.h"

void KoCvViewSketchCloseCmd::execute() {}
