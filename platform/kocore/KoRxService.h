#pragma once
// Services: named objects in the "ServiceDictionary".

#include "kout/KoRxObject.h"

class KoRxService : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

// Registers a plain service object of the host's making under the name,
// replacing any entry; answers it. Removing it hands it to the remover.
KoRxService* korxRegisterService(const wchar_t* serviceName);
bool korxServiceIsRegistered(const wchar_t* serviceName);
