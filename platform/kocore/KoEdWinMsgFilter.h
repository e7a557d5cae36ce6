#pragma once
// Filters of the host's message loop: each registered filter sees every
// window message while a prompt waits, in the order registered, until one
// consumes it by answering true. And the dynamic-input manager whose keyword
// menu may hold the keyboard focus.

#include "win/WinMessage.h"

using KoEdWinMsgFilterFunction = bool (*)(MSG*);

// False for null, or for a filter already registered / not registered.
bool koedRegisterFilterWinMsg(KoEdWinMsgFilterFunction filter);
bool koedRemoveFilterWinMsg(KoEdWinMsgFilterFunction filter);

class CKoDynInput {
public:
    bool keywordMenuHasFocus() const;
};

// The one dynamic-input manager of the host.
CKoDynInput* koedGetCurDynInputManager();
