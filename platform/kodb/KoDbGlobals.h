#pragma once
// The globals the host keeps with each database, and once more as defaults for
// when there is no current database. Of them the module reads and writes only
// the 16-bit command-line echo ("mutter") word.

#include <cstdint>

class KoDbGlobals {
public:
    std::int16_t mutterState() const { return mMutterState; }
    void setMutterState(std::int16_t state) { mMutterState = state; }

private:
    std::int16_t mMutterState = 1; // echo on
};

// The globals of the working database, or the default globals without one.
KoDbGlobals* kodbCurrentGlobals();
KoDbGlobals* getDefaultGlobals();
