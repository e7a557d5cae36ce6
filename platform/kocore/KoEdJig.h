#pragma once
// The host's jig: drags an entity after the pointer until the user clicks,
// presses Enter, types a keyword or cancels. Every pointer sample goes
// through the document's point filter, then sampler(), then update() unless
// the sampler saw no change.

#include "koge/KoGePoint3d.h"

#include <cstdint>
#include <string>

class KoDbEntity;

class KoEdJig {
public:
    enum DragStatus : int {
        kNormal = 0,
        kNull = -1,
        kCancel = -4,
        kNoChange = -6,
    };
    enum UserInputControls : int {
        kGovernedByOrthoMode = 1,
        kNullResponseAccepted = 2,
        kDontEchoCancelForCtrlC = 4,
        kAcceptOtherInputString = 128,
    };

    KoEdJig() = default;
    virtual ~KoEdJig() = default;
    KoEdJig(const KoEdJig&) = default;
    KoEdJig& operator=(const KoEdJig&) = default;

    virtual DragStatus sampler() = 0;
    virtual bool update() = 0;
    virtual KoDbEntity* entity() const = 0;

    // Runs the drag; its final status (0 click, -1 Enter, n the n-th keyword
    // of the list, -4 cancel).
    DragStatus drag();

    // The sample's point (after the point filter): kNoChange when it is the
    // one acquired last.
    DragStatus acquirePoint(KoGePoint3d& point);
    DragStatus acquirePoint(KoGePoint3d& point, const KoGePoint3d& basePoint);
    // The text typed at the drag; 0 with it, -1 without.
    int acquireString(wchar_t* buffer, std::size_t size = 2049);

    void setDispPrompt(const wchar_t* prompt) { mPrompt = prompt ? prompt : L""; }
    const std::wstring& dispPrompt() const { return mPrompt; }
    // "local words _ global words", as the prompts take them.
    void setKeywordList(const wchar_t* keywords) { mKeywords = keywords ? keywords : L""; }
    const std::wstring& keywordList() const { return mKeywords; }
    void setUserInputControls(int controls) { mControls = controls; }
    int userInputControls() const { return mControls; }

private:
    std::wstring mPrompt;
    std::wstring mKeywords;
    int mControls = 0;
    KoGePoint3d mSample;
    KoGePoint3d mAcquired;
    bool mHasAcquired = false;
    std::wstring mTyped;
};
