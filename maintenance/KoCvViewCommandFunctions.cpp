#include "maintenance/KoCvViewCommandFunctions.h"

// Both commands come with the view-maintenance work; until then they do nothing.
void gripRotateViewCommand() {}

void viewUpdateCommand() {}
