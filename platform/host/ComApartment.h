#pragma once
// COM initialised on the calling thread as a single-threaded apartment for
// the scope, as the host's main thread is.

#include "win/Com.h"

namespace kohost {

class ComApartment {
public:
    ComApartment() : mInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (mInitialised)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool mInitialised;
};

} // namespace kohost
