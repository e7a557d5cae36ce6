/*
 * execute() reports eFailed at once and leaves the view unchanged.
 */
#include "maintenance/KoCvViewEditCmd.h"

Vorn::PromptStatus KoCvViewEditCmd::execute() {
    return Vorn::eFailed;
}
