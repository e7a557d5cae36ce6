// The options prompt, the waiting frame every keyword prompt shares, the
// ribbon's end of a waiting prompt, the two window-message filters, and the
// MOVE and DEPTH options.

#include "commands/KoCvPromptAnswers.h"
#include "commands/KoCvViewCommonCmd.h"
#include "commands/KoCvViewCommonCmdPromptScope.h"

#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kocore/KoEdPrompts.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "win/Window.h"

namespace {

constexpr std::size_t kKeywordSize = 256;

using KoCvPromptAnswers::is;

// The options prompt's keyword list and prompt, for a model-space source and
// for any other.
struct OptionTexts {
    // These are message ids, and the constants below fill them by position: keywords and
    // keywordsModelSpace must pair with the prompt of the same kind, or the text shown would offer
    // options the prompt does not accept.
    unsigned keywordsModelSpace;
    unsigned keywords;
    unsigned promptModelSpace;
    unsigned prompt;
};

constexpr OptionTexts kCreatingSectionWithSectionParents{750, 752, 751, 753};
// For example, a new section view from model space uses keywords 377 with prompt 378, and one from
// another source uses 351 with 352.
constexpr OptionTexts kCreatingSection{377, 351, 378, 352};
constexpr OptionTexts kCreatingDetail{381, 366, 382, 367};
constexpr OptionTexts kCreatingWithSectionParents{754, 756, 755, 757};
constexpr OptionTexts kCreatingOther{319, 191, 320, 192};
constexpr OptionTexts kEditingSectionWithSectionParents{758, 760, 759, 761};
constexpr OptionTexts kEditingSection{379, 353, 380, 354};
constexpr OptionTexts kEditingDetailWithHatch{384, 368, 385, 369};
constexpr OptionTexts kEditingDetail{389, 391, 390, 392};
constexpr OptionTexts kEditingWithHatch{323, 324, 325, 326};
constexpr OptionTexts kEditingWithHatchAndSectionParents{762, 764, 763, 765};
constexpr OptionTexts kEditingWithSectionParents{766, 768, 767, 769};
constexpr OptionTexts kEditingOther{321, 193, 322, 194};

} // namespace

// The status of onAcceptCmd is dropped on purpose of the result: keepPrompting alone decides
// whether the prompt ends.
bool KoCvViewCommonCmd::acceptEnds(bool& keepPrompting) {
    onAcceptCmd(keepPrompting);
    return !keepPrompting;
}

Vorn::PromptStatus KoCvViewCommonCmd::readKeyword(const KoString& prompt, wchar_t* buffer,
                                                  std::size_t size, std::uint32_t extraState,
                                                  Bits mask, bool withMouse) {
    // This local lives until koedGetKword has returned, since the return value is computed before
    // locals are destroyed. The waiting state therefore covers the whole wait and ends on each way
    // out.
    const PromptScope waiting(*this, kGettingInput | extraState, mask,
                              withMouse ? PromptScope::Filters::ribbonFocusAndMouse
                                        : PromptScope::Filters::ribbonFocus);
    return Vorn::PromptStatus(koedGetKword(prompt.kwsz(), buffer, size));
}

// Does not set up keywords itself, unlike waitKeyword, so the caller does that beforehand.
Vorn::PromptStatus KoCvViewCommonCmd::getKeyword(const KoString& prompt, wchar_t* buffer,
                                                 std::size_t size, std::uint32_t extraState,
                                                 Bits mask) {
    return readKeyword(prompt, buffer, size, extraState, mask, false);
}

Vorn::PromptStatus KoCvViewCommonCmd::waitKeyword(unsigned keywords, const KoString& prompt,
                                                  std::wstring& keyword, Bits mask,
                                                  std::uint32_t extraState, bool withMouse) {
    // Emptied first, so the caller finds text here just when the status is normal.
    keyword.clear();
    // koedInitGet applies to the next input call, so nothing that asks for input may come between
    // it and the read below.
    if (koedInitGet(0, KoCvMessage::text(keywords).kwsz()) != Vorn::eNormal)
        return Vorn::eCancel;
    wchar_t buffer[kKeywordSize] = L"";
    const Vorn::PromptStatus status =
        readKeyword(prompt, buffer, kKeywordSize, extraState, mask, withMouse);
    if (status == Vorn::eNormal)
        keyword = buffer;
    return status;
}

// Picks the texts once, then loops: read a keyword, run its option, and accept when asked to or
// when an option left the command accepted.
Vorn::PromptStatus KoCvViewCommonCmd::onViewOptionsCmd(bool creating, bool withMouse) {
    const bool sectionParents = isContainSectionViewInParentViewReps();
    OptionTexts texts = kCreatingOther;
    if (creating) {
        // A view being created is judged by its create action, an existing one by what it is.
        // Parents with section views make no difference for details, and hatch is not considered
        // for an edited section.
        const KoCvViewRep::CreateActionType action = createActionType();
        if (action == KoCvViewRep::kSection)
            texts = sectionParents ? kCreatingSectionWithSectionParents : kCreatingSection;
        else if (action == KoCvViewRep::kDetail)
            texts = kCreatingDetail;
        else if (sectionParents)
            texts = kCreatingWithSectionParents;
    } else {
        const bool hatch = isHatchEnable();
        if (isSectionView())
            texts = sectionParents ? kEditingSectionWithSectionParents : kEditingSection;
        else if (isDetailView())
            texts = hatch ? kEditingDetailWithHatch : kEditingDetail;
        else if (hatch)
            texts = sectionParents ? kEditingWithHatchAndSectionParents : kEditingWithHatch;
        else
            texts = sectionParents ? kEditingWithSectionParents : kEditingOther;
    }
    const bool modelSpace = sourceType() == KoDbViewRep::kModelSpace;
    const unsigned keywords = modelSpace ? texts.keywordsModelSpace : texts.keywords;
    const KoString prompt = KoCvMessage::text(modelSpace ? texts.promptModelSpace : texts.prompt);

    using Option = Vorn::PromptStatus (KoCvViewCommonCmd::*)();
    // Holds options that take no arguments; SELECT is handled apart because it needs to know
    // whether the view is being created.
    static constexpr std::pair<const wchar_t*, Option> kOptions[] = {
        {L"BOUNDARY", &KoCvViewCommonCmd::onBoundaryCmd},
        {L"REPRESENTATION", &KoCvViewCommonCmd::onRepresentationCmd},
        {L"ORIENTATION", &KoCvViewCommonCmd::onOrientationCmd},
        {L"HIDDEN", &KoCvViewCommonCmd::onHiddenLinesCmd},
        {L"SCALE", &KoCvViewCommonCmd::onScaleCmd},
        {L"VISIBILITY", &KoCvViewCommonCmd::onVisibilityCmd},
        {L"CUT", &KoCvViewCommonCmd::onCutOption},
        {L"MOVE", &KoCvViewCommonCmd::onMoveCmd},
        {L"DEPTH", &KoCvViewCommonCmd::onDepthCmd},
        {L"PROJECTION", &KoCvViewCommonCmd::onProjectionCmd},
        {L"EDGE", &KoCvViewCommonCmd::onModelEdgeCmd},
        {L"ANNOTATION", &KoCvViewCommonCmd::onAnnotationCmd},
        {L"HATCH", &KoCvViewCommonCmd::onHatchingOption},
    };

    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        const Vorn::PromptStatus status =
            waitKeyword(keywords, prompt, keyword, 0, kViewOptionsPromptActive, withMouse);
        // Enter counts as accept. If the command wants to go on, the same prompt is shown again.
        if (status == Vorn::eNone) {
            if (acceptEnds(keepPrompting))
                return Vorn::eNormal;
            continue;
        }
        if (status != Vorn::eNormal)
            return Vorn::eCancel;

        // EXIT and the accept keyword skip the options and go straight to onAcceptCmd below.
        if (!is(keyword, L"EXIT") && !is(keyword, mskAcceptKw)) {
            Vorn::PromptStatus option = Vorn::eCancel;
            bool known = false;
            if (is(keyword, L"SELECT")) {
                option = onSelectionCmd(creating);
                known = true;
            }
            for (const auto& [name, run] : kOptions) {
                if (!known && is(keyword, name)) {
                    option = (this->*run)();
                    known = true;
                    break;
                }
            }
            if (!known)
                return Vorn::eCancel;
            // An option may leave the command accepted. Then its own status no longer matters and
            // control falls through to the accept step. Otherwise normal and none return to the
            // prompt, and any other status ends it.
            if (!isAccepted()) {
                if (option != Vorn::eNormal && option != Vorn::eNone)
                    return option;
                continue;
            }
        }
        const Vorn::PromptStatus accepted = onAcceptCmd(keepPrompting);
        if (accepted != Vorn::eNormal && accepted != Vorn::eNone)
            return accepted;
        if (!keepPrompting)
            return Vorn::eNormal;
    }
}

bool KoCvViewCommonCmd::ribbonDirtiesActiveCL(Bits changed) {
    // One shared bit is enough: a mask of 6 and a change of 4 have 4 in common, so the prompt
    // ends. With a mask of 0 neither test can succeed.
    if ((changed & mRibbonAcceptMask) != 0)
        return true;
    // Folding a sheet-metal view ends the bend-edges prompt: bends show only flat.
    return (changed & kDirtySheetMetal) != 0 && (mRibbonAcceptMask & 0x20000) != 0 &&
           sheetMetal() == KoDbViewProp::kFolded;
}

bool KoCvViewCommonCmd::ribbonFocusHandler(MSG* message) {
    IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost();
    // Handles mouse moves alone, and returns false on all paths so the message continues to its
    // window.
    if (host == nullptr || message == nullptr || message->message != WM_MOUSEMOVE)
        return false;
    CWnd window(message->hwnd);
    CKoDynInput* dynamicInput = koedGetCurDynInputManager();
    // Focus moves just when the pointer is over the ribbon while the keyword menu holds the focus;
    // otherwise it stays where it is.
    if (host->isRibbonWindow(&window) && dynamicInput && dynamicInput->keywordMenuHasFocus())
        SetFocus(message->hwnd);
    return false;
}

// A static filter receives nothing but the message, so the editor is looked up through the current
// document. A missing link anywhere on the way means the message is not handled.
bool KoCvViewCommonCmd::staticMouseHandler(MSG* message) {
    KoApDocManager* documents = koDocManagerPtr();
    KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(documents ? documents->curDocument() : nullptr);
    KoCvViewEditor* editor = docInfo ? docInfo->viewEditor() : nullptr;
    return editor != nullptr && editor->mouseHandler(message);
}

Vorn::PromptStatus KoCvViewCommonCmd::onMoveCmd() {
    if (!mPlaceJig)
        return Vorn::eNone;
    // Marks the command as waiting for input while the jig runs, without installing a message
    // filter.
    const PromptScope waiting(*this, kGettingInput, 0, PromptScope::Filters::none);
    // Zero from the jig becomes normal and anything else none; the options prompt continues after
    // either, unless the command was accepted meanwhile.
    return mPlaceJig->runMove() != 0 ? Vorn::eNone : Vorn::eNormal;
}

// Runs the same jig move as onMoveCmd but sets no waiting state, so the state bits remain as the
// caller has them.
Vorn::PromptStatus KoCvViewCommonCmd::onDragMoveCmd() {
    if (!mPlaceJig)
        return Vorn::eNone;
    return mPlaceJig->runMove() != 0 ? Vorn::eNone : Vorn::eNormal;
}

Vorn::PromptStatus KoCvViewCommonCmd::onDepthCmd() {
    if (!mViewRep || !mPlaceJig)
        return Vorn::eFailed;
    koedUpdateDataItems(true);
    // The depth is dragged with the section-depth jig, which comes with the
    // section placement work; until then the option fails.
    return Vorn::eFailed;
}
