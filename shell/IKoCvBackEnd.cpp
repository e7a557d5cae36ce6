#include "shell/IKoCvBackEnd.h"

namespace {
// Constant-initialised, so it is null before any module object is built.
IKoCvBackEnd* gBackEnd = nullptr;
} // namespace

IKoCvBackEnd* IKoCvBackEnd::get() {
    return gBackEnd;
}

void IKoCvBackEnd::registerBackEnd(IKoCvBackEnd* backEnd) {
    gBackEnd = backEnd;
}
