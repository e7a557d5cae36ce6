#include "maintenance/KoCvViewEditCmd.h"

void KoCvViewEditCmd::execute() {}
