/*
 * Supplies a command body that reports failure without prompting first.
 */
#include "commands/KoCvViewProjCmd.h"

Vorn::PromptStatus KoCvViewProjCmd::execute() {
    return Vorn::eFailed;
}
