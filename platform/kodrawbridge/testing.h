#pragma once
// Test control of the graphics bridge.

namespace kotest {
// Without a graphics manager KoGsManager::current (and kogsGetGsManager) answer null.
void setGsManagerAvailable(bool available);
// Drops every kernel and the counts; the manager is available again.
void resetKodrawbridge();
} // namespace kotest
