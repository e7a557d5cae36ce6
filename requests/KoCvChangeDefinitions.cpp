#include "requests/KoCvChangeDefinitions.h"

HRESULT KoCvChangeDefinitions::registerAll() {
    return E_NOTIMPL;
}

// Nothing is registered yet, so there is nothing to forget.
void KoCvChangeDefinitions::clear() {}
