/*
 * Gives derived commands a shared body that simply returns failure.
 */
#include "commands/SymbolCreationCmdBase.h"

Vorn::PromptStatus SymbolCreationCmdBase::execute() {
    return Vorn::eFailed;
}
