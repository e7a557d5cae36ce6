#pragma once
// The VIEWEDIT command object: edits an existing drawing view.

#include "commands/KoCvViewCommonCmd.h"

class KoCvViewEditCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kNoAction; }
};
