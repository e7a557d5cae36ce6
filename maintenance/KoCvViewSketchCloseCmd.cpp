/*
 * execute() overrides the base command's version and also answers eFailed.
 */
#include "maintenance/KoCvViewSketchCloseCmd.h"

Vorn::PromptStatus KoCvViewSketchCloseCmd::execute() {
    return Vorn::eFailed;
}
