/*
 * DoTaskDialog does the dialog work here: it loads a named entry, settles the owner window and
 * runs it modally. showUnresolvedSource only prepares the substitution text for it, and
 * isPaperSpaceActive stands apart from both.
 */
#include "shell/KoCvCmdUtil.h"

#include "shell/KoCvSystemVariable.h"

namespace KoCvCmdUtil {

bool isPaperSpaceActive() {
    return KoCv::readShortVariable(L"CVPORT") == 1;
}

void showUnresolvedSource(const std::wstring& fileName) {
    const std::size_t folder = fileName.find_last_of(L"\\/");
    // For C:\jobs/arm.prt the last separator is at index 7, so the text from index 8 on, arm.prt,
    // is put between quotes.
    WqHostTaskDialogKeyValue name{
        L"source name",
        L"\"" + (folder == std::wstring::npos ? fileName : fileName.substr(folder + 1)) + L"\""};
    DoTaskDialog(L"KoCorvane.VIEWBASE.Unresolved", &name);
}

std::int64_t DoTaskDialog(const wchar_t* name, WqHostTaskDialogKeyValue* keyValue, CWnd* parent,
                          WqHostTaskDialogCallback callback) {
    if (name == nullptr)
        return WqHostTaskDialog::kCancelled;
    WqHostTaskDialog dialog;
    // Without a substitution the count is 0: the host would read a null list of one.
    if (!dialog.load(kTaskDialogFile, name, keyValue, keyValue != nullptr ? 1 : 0))
        return WqHostTaskDialog::kCancelled;
    const CWnd* owner = parent != nullptr ? parent : win::currentThreadMainWindow();
    if (callback != nullptr)
        dialog.setCallback(callback, 0);
    return dialog.showModal(owner != nullptr ? owner->GetSafeHwnd() : nullptr);
}

} // namespace KoCvCmdUtil
