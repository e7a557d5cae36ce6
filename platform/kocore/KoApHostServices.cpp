/*
 * Hands out host functions by number and logs both the lookups and the calls in the host state.
 * The one function provided works through the TILEMODE and CVPORT system variables.
 */
#include "kocore/KoApHostServices.h"

#include "kocore/HostState.h"
#include "kocore/KoEdFunctions.h"

namespace {

// In a layout (TILEMODE 0) the current viewport becomes paper space, viewport 1.
void leaveViewportForPaperSpace() {
    kocore::hostState().hostFunctionCalls.push_back(KoApHostServices::kLeaveViewportForPaperSpace);
    KoRbValue tileMode;
    // Unless the read answers 5100 and TILEMODE is 0, CVPORT stays as it is; the call has been
    // logged either way.
    if (koedGetVar(L"TILEMODE", &tileMode) != 5100 || tileMode.shortValue != 0)
        return;
    const KoRbValue paperSpace = KoRbValue::ofShort(1);
    koedSetVar(L"CVPORT", &paperSpace);
}

} // namespace

KoApHostFunction KoApHostServices::hostFunction(int number) const {
    // Lookups of unknown numbers count as well.
    ++kocore::hostState().hostFunctionLookups;
    return number == kLeaveViewportForPaperSpace ? leaveViewportForPaperSpace : nullptr;
}

KoApHostServices* koapHostServices() {
    static KoApHostServices services;
    return kocore::hostState().hostServicesMissing ? nullptr : &services;
}

HWND qdsw_vornMainWnd() {
    return kocore::hostState().mainWindow;
}
