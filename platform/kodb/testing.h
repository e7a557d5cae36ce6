#pragma once
// Test control of the database library.

#include <string>

namespace kotest {

// Makes a variable unreadable (koedGetVar answers an error) until reset.
void setVariableUnreadable(const std::wstring& name, bool unreadable);
bool isVariableUnreadable(const std::wstring& name);
// Without a layout manager kodbLayoutManager answers null.
void setLayoutManagerMissing(bool missing);

// Variables back to their defaults, readable; layout manager present, no reactors.
void resetKodb();

} // namespace kotest
