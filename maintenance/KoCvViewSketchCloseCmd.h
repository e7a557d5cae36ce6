#pragma once
// The VIEWSKETCHCLOSE command object: closes the open symbol sketch.

#include "maintenance/KoCvViewSketchCmd.h"

class KoCvViewSketchCloseCmd : public KoCvViewSketchCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
};
