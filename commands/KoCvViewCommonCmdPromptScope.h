#pragma once
// While one of the command's prompts waits: its state bits set, its bits
// added to the ribbon-accept mask and its window-message filters installed;
// all put back when the wait ends, also by an exception. A filter that an
// outer prompt installed stays with that prompt.

#include "commands/KoCvViewCommonCmd.h"
#include "kocore/KoEdWinMsgFilter.h"

#include <vector>

class KoCvViewCommonCmd::PromptScope {
public:
    enum class Filters { none, ribbonFocus, ribbonFocusAndMouse };

    PromptScope(KoCvViewCommonCmd& command, std::uint32_t state, Bits mask, Filters filters)
        : mCommand(command), mState(state), mSavedState(command.mState),
          mSavedMask(command.mRibbonAcceptMask) {
        command.mState |= state;
        command.mRibbonAcceptMask |= mask;
        if (filters != Filters::none)
            install(&KoCvViewCommonCmd::ribbonFocusHandler);
        if (filters == Filters::ribbonFocusAndMouse)
            install(&KoCvViewCommonCmd::staticMouseHandler);
    }
    ~PromptScope() {
        for (KoEdWinMsgFilterFunction filter : mInstalled)
            koedRemoveFilterWinMsg(filter);
        // Only this prompt's bits go back: the ribbon may have accepted meanwhile.
        mCommand.mState = (mCommand.mState & ~mState) | (mSavedState & mState);
        mCommand.mRibbonAcceptMask = mSavedMask;
    }
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

private:
    void install(KoEdWinMsgFilterFunction filter) {
        if (koedRegisterFilterWinMsg(filter))
            mInstalled.push_back(filter);
    }

    KoCvViewCommonCmd& mCommand;
    std::uint32_t mState;
    std::uint32_t mSavedState;
    Bits mSavedMask;
    std::vector<KoEdWinMsgFilterFunction> mInstalled;
};
