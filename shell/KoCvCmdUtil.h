#pragma once
// Command utilities shared by the module's commands and other modules.

#include "win/Window.h"
#include "wqhostableui/WqHostTaskDialog.h"

#include <cstdint>
#include <string>

namespace KoCvCmdUtil {

// The task-dialog file whose named entries the module shows.
inline constexpr const wchar_t* kTaskDialogFile = L"/KoTaskDialogs;component/TaskDialogs.xaml";

// "CVPORT" is 1. Without a current document it cannot be read, and paper
// space does not count as active.
bool isPaperSpaceActive();

// The unresolved-source dialog for the source's file, named between double
// quotes without the folders before it (either separator).
void showUnresolvedSource(const std::wstring& fileName);

// Shows the entry of the task-dialog file modally, with at most one
// substitution, on the parent (by default the interface thread's main
// window), with the callback installed when there is one. Answers the pressed
// button's id (the entries use 1001 to 1003), or WqHostTaskDialog::kCancelled
// when cancelled, when the name is null or when the entry cannot be loaded.
std::int64_t DoTaskDialog(const wchar_t* name, WqHostTaskDialogKeyValue* keyValue = nullptr,
                          CWnd* parent = nullptr, WqHostTaskDialogCallback callback = nullptr);

} // namespace KoCvCmdUtil
