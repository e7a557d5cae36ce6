#pragma once
// Module-wide utilities. For now: the registration of the host callback
// interface, which another module sets and the module only reads.

class IKoVelmirHost;

class KoCorvaneUtil {
public:
    // Stores the pointer as given (null unregisters); the module neither owns
    // nor releases it.
    static void setKoVelmirHost(IKoVelmirHost* host);
    static IKoVelmirHost* getKoVelmirHost();
};
