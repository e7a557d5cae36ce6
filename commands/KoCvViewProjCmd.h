#pragma once
// The VIEWPROJ command object: places projected views of a parent view.

#include "commands/KoCvViewCommonCmd.h"

class KoCvViewProjCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kProjected; }
};
