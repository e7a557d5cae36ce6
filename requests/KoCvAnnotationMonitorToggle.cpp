/*
 * Lets one step pass before an annotation update, remembering it in a static flag.
 */
#include "requests/KoCvAnnotationMonitorToggle.h"

#include "win/Library.h"

bool KoCvAnnotationMonitorToggle::msSet = false;

void KoCvAnnotationMonitorToggle::step() {
    if (!msSet) {
        msSet = true;
        return;
    }
    update();
}

void KoCvAnnotationMonitorToggle::update() {
    HMODULE annotations = GetModuleHandleW(L"KoDim.zmx");
    // A flag left set here makes the next step try again.
    if (annotations == nullptr)
        return;
    if (FARPROC monitorUpdate = GetProcAddress(annotations, "KoAnnoMonitorUpdate"))
        monitorUpdate();
    msSet = false;
}
