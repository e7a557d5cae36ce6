#pragma once
// The VIEWCOMPONENT command object: changes the section participation of components.

#include "commands/KoCvViewCommonCmd.h"

class KoCvViewCompCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the command's own work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kNoAction; }
};
