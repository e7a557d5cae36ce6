#pragma once
// Base of the commands that draw a section line or detail boundary on a parent view.

#include "commands/KoCvViewCommonCmd.h"

class SymbolCreationCmdBase : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kNoAction; }
};
