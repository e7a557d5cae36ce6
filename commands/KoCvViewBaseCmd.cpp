#include "commands/KoCvViewBaseCmd.h"

void KoCvViewBaseCmd::execute() {}
