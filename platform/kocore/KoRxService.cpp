#include "kocore/KoRxService.h"

#include "kocore/KoRxDictionary.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoRxService, L"KoRxObject")

namespace {}

KoRxService* korxRegisterService(const wchar_t* serviceName) {
    if (serviceName == nullptr || *serviceName == L'\0') {
        return nullptr;
    }
    KoRxDictionary* services = korxServiceDictionary();
    auto* service = new KoRxService();
    // A replaced entry goes back to whoever put it; the new one is the host's.
    services->atPut(serviceName, service);
    services->adopt(service);
    return service;
}

bool korxServiceIsRegistered(const wchar_t* serviceName) {
    return korxServiceDictionary()->has(serviceName);
}
