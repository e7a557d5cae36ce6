// The module's entry point, called by the host's module loader.

#include <cstdint>

#include "kout/VornStatus.h"
#include "shell/KoVelmirZmxApp.h"

extern "C" int korxEntryPoint(std::uint32_t message, void* parameter) {
    try {
        return KoVelmirZmxApp::instance().dispatch(message, parameter);
    } catch (...) {
        // Nothing may reach the host's loader; a failed start or a refused unload.
        return Vorn::eGeneralFailure;
    }
}
