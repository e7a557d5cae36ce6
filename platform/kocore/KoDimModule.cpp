// The sibling annotation module "KoDim.zmx" as tests load it: its two
// exports count their calls.

#include "kocore/testing.h"
#include "win/testing.h"

namespace {
int gMonitorUpdates = 0;
int gMonitorFinishUpdates = 0;
void monitorUpdate() {
    ++gMonitorUpdates;
}
void monitorFinishUpdate() {
    ++gMonitorFinishUpdates;
}
} // namespace

namespace kotest {
void loadAnnotationModule(bool exportsMonitorUpdate) {
    std::map<std::string, FARPROC> exports{{"KoAnnoMonitorFinishUpdate", monitorFinishUpdate}};
    if (exportsMonitorUpdate)
        exports["KoAnnoMonitorUpdate"] = monitorUpdate;
    addInProcessLibrary(L"KoDim.zmx", exports);
}
int annotationMonitorUpdates() {
    return gMonitorUpdates;
}
int annotationMonitorFinishUpdates() {
    return gMonitorFinishUpdates;
}
void resetAnnotationModuleCounts() {
    gMonitorUpdates = 0;
    gMonitorFinishUpdates = 0;
}
} // namespace kotest
