#include "commands/KoCvViewProjCmd.h"

void KoCvViewProjCmd::execute() {}
