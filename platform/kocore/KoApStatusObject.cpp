/*
 * Keeps one status object for the process, together with a log of its starts and ends and a switch
 * that makes the host appear to have none. Tests read the log to see what was shown and whether it
 * was ended.
 */
#include "kocore/KoApStatusObject.h"

#include "kocore/testing.h"

namespace {
struct StatusState {
    KoApStatusObject object;
    bool missing = false;
    std::vector<kotest::StatusObjectRecord> log;
};
StatusState& state() {
    static StatusState status;
    return status;
}
} // namespace

void KoApStatusObject::start(const KoString& text) {
    mActive = true;
    mText = text;
    state().log.push_back({true, text.str()});
}

void KoApStatusObject::end() {
    mActive = false;
    // The text is kept after the end, so the record names the work that was last started.
    state().log.push_back({false, mText.str()});
}

KoApStatusObject* koapStatusObject() {
    return state().missing ? nullptr : &state().object;
}

namespace kotest {
void setStatusObjectMissing(bool missing) {
    state().missing = missing;
}
const std::vector<StatusObjectRecord>& statusObjectLog() {
    return state().log;
}
void resetStatusObject() {
    // Resets the object, the switch and the log in one assignment; the object keeps its address,
    // so pointers to it remain valid.
    state() = StatusState();
}
} // namespace kotest
