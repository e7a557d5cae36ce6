/*
 * execute() answers eFailed without reading or changing any state.
 */
#include "maintenance/KoCvViewCompCmd.h"

Vorn::PromptStatus KoCvViewCompCmd::execute() {
    return Vorn::eFailed;
}
