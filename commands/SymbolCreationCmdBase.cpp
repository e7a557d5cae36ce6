#include "commands/SymbolCreationCmdBase.h"

void SymbolCreationCmdBase::execute() {}
