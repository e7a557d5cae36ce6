/*
 * Clears the print record and puts the loader settings back to defaults.
 */
#include "kout/testing.h"

namespace kotest {

void resetKout() {
    clearPrintedMessages();
    setResourceFolder(L"");
    useNumberedResourceTable(false);
    resetRuntimeClasses();
}

} // namespace kotest
