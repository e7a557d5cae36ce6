#pragma once
// Test control of the jigs and dragger keys. A jig's drag reads one input
// from the command line or the script (kotest::answer): a row of points
// "x,y[,z];x,y[,z];..." is that many pointer samples, the last one the
// click; "keyN" in the row presses dragger key N before the next sample; a
// distance as the last part ("80,52;30") is typed after the samples: the
// click is that far from "LASTPOINT" towards the sample before, and the
// jig's acquireString reads the text while that point is sampled; Enter ends
// the drag with -1, cancel with -4, a keyword of the jig's
// list with its number. Any other text is refused and the next input taken.

#include <cstdint>
#include <string>
#include <vector>

namespace kotest {

struct JigRecord {
    std::wstring prompt;
    std::wstring keywords;
    int controls = 0;
    int samples = 0;     // pointer samples run
    int filterCalls = 0; // of them, seen by a point filter
    int updates = 0;     // update() calls
    int status = 0;      // what drag answered
};
// Every drag, in order.
const std::vector<JigRecord>& jigs();

// Calls onKey of the key's handler; false without one.
bool pressDraggerKey(std::uint32_t key);
// The key's tooltip; empty without a handler or when it answers false.
std::wstring draggerKeyTooltip(std::uint32_t key);
int draggerKeyHandlerCount();

// The badges shown beside the cursor, in the order they were added.
struct CursorBadgeRecord {
    std::int32_t id = 0;
    std::int32_t position = 0;
};
const std::vector<CursorBadgeRecord>& cursorBadges();

} // namespace kotest
