#pragma once
// Test control of the platform library.

namespace kotest {
void setMerrowDoc(bool cloudMode);
// Desktop mode.
void resetKopal();
} // namespace kotest
