#include "maintenance/KoCvViewCompCmd.h"

void KoCvViewCompCmd::execute() {}
