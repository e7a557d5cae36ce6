#pragma once
// The VIEWSECTION command object: creates a section view. Its body is
// SymbolCreationCmdBase::execute.

#include "commands/SymbolCreationCmdBase.h"

class KoCvViewSectionCmd : public SymbolCreationCmdBase {
public:
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kSection; }
};
