/*
 * Logs the creation and destruction of a context, and resets all four of its members for reuse,
 * logging that call with empty arguments.
 */
#include "vizorra/VizorraContext.h"

#include "vizorra/VizorraRecords.h"

namespace VZR {

VizorraContext::VizorraContext() {
    record::lifecycle("VizorraContext+");
}

VizorraContext::~VizorraContext() {
    record::lifecycle("VizorraContext-");
}

void VizorraContext::cleanupData() {
    record::call("cleanupData", std::string());
    views.clear();
    modelSource = DrawingViewModelSource();
    mDirty.clear();
    mBendUp.clear();
}

} // namespace VZR
