/*
 * Asks the host for a variable by name and passes the value on only when it is a short.
 */
#include "shell/KoCvSystemVariable.h"

#include "kocore/KoEdFunctions.h"
#include "kout/VornStatus.h"

namespace KoCv {

std::optional<std::int16_t> readShortVariable(const wchar_t* name) {
    KoRbValue value;
    if (koedGetVar(name, &value) != Vorn::eNormal || value.type != kRbShort)
        return std::nullopt;
    return value.shortValue;
}

} // namespace KoCv
