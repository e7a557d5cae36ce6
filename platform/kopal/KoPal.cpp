/*
 * Keeps the host mode in one process-wide flag, which starts as desktop mode and is switched by
 * the test functions.
 */
#include "kopal/KoPal.h"

#include "kopal/testing.h"

namespace {
bool& cloudMode() {
    static bool mode = false;
    return mode;
}
} // namespace

bool koIsMerrowDoc() {
    return cloudMode();
}

namespace kotest {
void setMerrowDoc(bool on) {
    cloudMode() = on;
}
void resetKopal() {
    cloudMode() = false;
}
} // namespace kotest
