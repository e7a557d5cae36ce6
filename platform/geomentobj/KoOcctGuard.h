#pragma once
// The one way the kernel calls OpenCascade: its exceptions (Standard_Failure
// and anything else thrown below) end here and become the status the caller
// names, with the library's message, so that none crosses the kernel's
// interface.

#include "geomentobj/KoKernelStatus.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <string>

template <class Work>
KoKernel::Status koOcctGuarded(KoKernel::Status onFailure, std::string& message,
                               Work&& work) noexcept {
    try {
        return work();
    } catch (const Standard_Failure& failure) {
        message = std::string("geometry kernel: ") + failure.DynamicType()->Name() + ": " +
                  (failure.GetMessageString() ? failure.GetMessageString() : "");
    } catch (const std::exception& error) {
        message = std::string("geometry kernel: ") + error.what();
    } catch (...) {
        message = "geometry kernel: unknown failure";
    }
    return onFailure;
}
