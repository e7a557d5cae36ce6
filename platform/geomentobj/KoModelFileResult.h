#pragma once
// What reading or writing a model or geometry file came to.

#include "geomentobj/KoKernelStatus.h"

#include <string>

struct KoModelFileResult {
    KoKernel::Status status = KoKernel::Status::kOk;
    // 1-based line of the fault; 0 when the fault is not on one line.
    int line = 0;
    std::string message;

    bool ok() const { return status == KoKernel::Status::kOk; }
};
