// The view-rep faults that tests inject.

#include "velmirobj/testing.h"

#include <set>

namespace {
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
} // namespace kotest
