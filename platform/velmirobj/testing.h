#pragma once
// Test control of the drawing-view object library.

namespace kotest {
// The event reactor, registered databases and the unload permission.
void resetVelmirobj();
} // namespace kotest
