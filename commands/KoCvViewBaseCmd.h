#pragma once
// The VIEWBASE command object: places a base view of a model.

#include "commands/KoCvViewCommonCmd.h"

class KoCvViewBaseCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kBase; }
};
