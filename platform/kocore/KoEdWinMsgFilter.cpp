/*
 * Keeps the message filters in the prompt state as a list without nulls or duplicates, and runs a
 * message through them until one consumes it. The keyword menu's focus is a flag in that same
 * state.
 */
#include "kocore/KoEdWinMsgFilter.h"

#include "kocore/PromptHostState.h"

#include <algorithm>

namespace {

std::vector<KoEdWinMsgFilterFunction>& filters() {
    return kocore::promptHostState().filters;
}

} // namespace

bool koedRegisterFilterWinMsg(KoEdWinMsgFilterFunction filter) {
    if (filter == nullptr ||
        std::find(filters().begin(), filters().end(), filter) != filters().end())
        return false;
    filters().push_back(filter);
    return true;
}

bool koedRemoveFilterWinMsg(KoEdWinMsgFilterFunction filter) {
    // The result is tested before erasing, because erasing the end iterator is undefined.
    const auto found = std::find(filters().begin(), filters().end(), filter);
    if (filter == nullptr || found == filters().end())
        return false;
    filters().erase(found);
    return true;
}

bool CKoDynInput::keywordMenuHasFocus() const {
    return kocore::promptHostState().keywordMenuFocus;
}

CKoDynInput* koedGetCurDynInputManager() {
    static CKoDynInput manager;
    return &manager;
}

namespace kotest {

int winMsgFilterCount() {
    return static_cast<int>(filters().size());
}

bool deliverWinMessage(MSG message) {
    // A filter may remove itself while it runs.
    const std::vector<KoEdWinMsgFilterFunction> registered = filters();
    // The loop runs over the copy: a filter removed by an earlier one still gets this message, and
    // one added meanwhile waits for the next. All get the same MSG, so changes made by one are
    // seen by those after it.
    for (KoEdWinMsgFilterFunction filter : registered)
        if (filter(&message))
            return true;
    return false;
}

void setKeywordMenuFocus(bool focus) {
    kocore::promptHostState().keywordMenuFocus = focus;
}

} // namespace kotest
