#pragma once
// Scope that silences the command-line echo word of the host's current
// database globals (the default globals when there is no current database)
// and, when it changed the word, writes the saved word back into the globals
// that are current when the scope ends.

#include <cstdint>

class KoCvMutterState {
public:
    KoCvMutterState();
    ~KoCvMutterState();
    KoCvMutterState(const KoCvMutterState&) = delete;
    KoCvMutterState& operator=(const KoCvMutterState&) = delete;

private:
    std::int16_t mSaved = 0;
    bool mChanged = false;
};
