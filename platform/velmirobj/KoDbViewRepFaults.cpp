// The view-rep faults that tests inject, and the log of the library's
// per-view work.

#include "velmirobj/testing.h"

#include "kodb/KoDbObjectId.h"

#include <cstdio>
#include <set>

namespace {
// Made on first use, so a call during static initialisation of another source file also finds a
// live set.
std::set<kotest::ViewRepFault>& faults() {
    static std::set<kotest::ViewRepFault> active;
    return active;
}
} // namespace

namespace kotest {
void setViewRepFault(ViewRepFault fault, bool fails) {
    if (fails)
        faults().insert(fault);
    else
        faults().erase(fault);
}

bool hasViewRepFault(ViewRepFault fault) {
    return faults().count(fault) != 0;
}

void resetViewRepFaults() {
    faults().clear();
}

// Hands out the log itself, so a caller can read it and also clear it.
std::vector<std::string>& viewLibraryCalls() {
    static std::vector<std::string> calls;
    return calls;
}

void recordViewLibraryCall(const char* operation, const KoDbObjectId& viewRepId,
                           std::initializer_list<std::string> arguments) {
    // Room for the 16 hex digits of a 64-bit handle and the terminator. Operation "draw" on handle
    // 0x2A with arguments "a" and "b" is logged as "draw 2a, a, b".
    char handle[24];
    std::snprintf(handle, sizeof handle, "%llx",
                  static_cast<unsigned long long>(viewRepId.handle().value()));
    std::string call = std::string(operation) + " " + handle;
    for (const std::string& argument : arguments)
        call += ", " + argument;
    viewLibraryCalls().push_back(std::move(call));
}
} // namespace kotest
