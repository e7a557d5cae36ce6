/*
 * Gathers the reset functions of the separate libraries into one call, which PlatformTest makes
 * before and after each test, and locates the program binaries.
 */
#include "support/PlatformFixture.h"

#include "kocore/testing.h"
#include "kodb/testing.h"
#include "kodrawbridge/testing.h"
#include "koge/testing.h"
#include "kopal/testing.h"
#include "kout/testing.h"
#include "modelserver/testing.h"
#include "velmirobj/testing.h"
#include "vizorra/testing.h"
#include "win/Library.h"
#include "win/Utf16.h"
#include "win/testing.h"
#include "wqhostableui/testing.h"

#include <cstdlib>

namespace kotest {

// A library that gains state kept between tests needs its reset added here, or one test's
// leftovers reach the next.
void resetAll() {
    resetKocore();
    resetKodb();
    resetVelmirobj();
    resetKopal();
    resetKout();
    resetWin();
    resetTaskDialogs();
    resetGeometry();
    resetModelServer();
    resetKodrawbridge();
    resetVizorra();
}

// An empty KORV_BIN_DIR counts as unset.
std::string binaryFolder() {
    const char* folder = std::getenv("KORV_BIN_DIR");
    return folder && *folder ? std::string(folder) : win::toUtf8(win::programFolder());
}

} // namespace kotest
