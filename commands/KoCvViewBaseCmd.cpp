#include "commands/KoCvViewBaseCmd.h"

Vorn::PromptStatus KoCvViewBaseCmd::execute() {
    return Vorn::eFailed;
}
