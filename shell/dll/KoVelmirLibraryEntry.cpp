// The loadable module's library entry: the loader calls it after opening the
// library and before closing it.

#include "shell/KoVelmirZmxApp.h"
#include "win/Library.h"

extern "C" BOOL DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return KoVelmirZmxApp::instance().onProcessAttach(module);
    case DLL_PROCESS_DETACH:
        return KoVelmirZmxApp::instance().onProcessDetach();
    default:
        return TRUE;
    }
}
