#pragma once
// The recorder behind the task dialogs (internal to this library).

#include "testing.h"

#include <cstddef>
#include <string>

namespace wqhost::recorder {

bool loadFails(const std::wstring& entry);
bool isHidden(const std::wstring& entry);
// Appends the record and answers its index.
std::size_t add(kotest::TaskDialogRecord record);
// Null when a reset has dropped the record.
kotest::TaskDialogRecord* find(std::size_t index);
int takeAnswer(const std::wstring& entry);

} // namespace wqhost::recorder
