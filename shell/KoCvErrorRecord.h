#pragma once
// One recorded failure: which code, and which statement recorded it.

#include "shell/KoCvErrorStatus.h"

#include <cstdint>

namespace KoCv {

struct ErrorRecord {
    ErrorStatus code = eOk;
    // The recording source file's name, such as "BrkDrawingMgrBase"; a string
    // literal, never freed.
    const char* sourceFile = "";
    std::int32_t line = 0;

    friend bool operator==(const ErrorRecord&, const ErrorRecord&) = default;
};

} // namespace KoCv
