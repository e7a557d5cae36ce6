#pragma once
// How the command's prompts read the answers of their waiting frame.

#include "kout/KoString.h"
#include "kout/VornStatus.h"

#include <string>

namespace KoCvPromptAnswers {

// The keyword names the global keyword, without regard to case.
inline bool is(const std::wstring& keyword, const wchar_t* global) {
    return KoString(keyword).equalsNoCase(KoString(global));
}

// The frame's own answers to a status that is no keyword: Enter ends the
// prompt with none, anything else (a cancel included) with cancel. False,
// with answer untouched, for a keyword.
inline bool frameEnds(Vorn::PromptStatus status, Vorn::PromptStatus& answer) {
    if (status == Vorn::eNormal)
        return false;
    answer = status == Vorn::eNone ? Vorn::eNone : Vorn::eCancel;
    return true;
}

} // namespace KoCvPromptAnswers
