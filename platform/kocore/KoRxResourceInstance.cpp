/*
 * Ties a resource library to an object's lifetime: loaded in the constructor, freed in the
 * destructor.
 */
#include "kocore/KoRxResourceInstance.h"

#include "kout/KoUtResource.h"

// The name is declared before the handle, so it is set when loadDll reads it.
KoRxResourceInstance::KoRxResourceInstance(const wchar_t* libraryName)
    : mLibraryName(libraryName ? libraryName : L""),
      mHandle(KoUtResource::loadDll(mLibraryName.c_str(), 0, 0)) {}

KoRxResourceInstance::~KoRxResourceInstance() {
    if (mHandle != nullptr) {
        KoUtResource::freeDll(mHandle);
    }
}

const KoRxResourceInstance& KoRxResourceInstance::empty() {
    static const KoRxResourceInstance instance;
    return instance;
}

KoString KoRxResourceInstance::loadString(UINT id) const {
    return KoUtResource::loadString(mHandle, id);
}
