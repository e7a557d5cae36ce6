#pragma once
// The VIEWDETAIL command object: creates a detail view. Its body is SymbolCreationCmdBase::execute.

#include "commands/SymbolCreationCmdBase.h"

class KoCvViewDetailCmd : public SymbolCreationCmdBase {
public:
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kDetail; }
};
