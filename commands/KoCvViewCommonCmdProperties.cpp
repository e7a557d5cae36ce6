// The sub-prompts that set one property of the view: orientation (with a
// custom direction and up vector), hidden lines, scale, the visibility flags,
// the yes/no options, projection, boundary and model edge.

#include "commands/KoCvPromptAnswers.h"
#include "commands/KoCvViewCommonCmd.h"
#include "commands/KoCvViewCommonCmdPromptScope.h"

#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoEdPrompts.h"
#include "kodb/KoDbDistanceText.h"
#include "requests/KoCvViewRequestContext.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <iterator>

namespace {

using Prop = KoDbViewProp;

using KoCvPromptAnswers::frameEnds;
using KoCvPromptAnswers::is;

// Pairs a keyword of the orientation prompt with the number that is cast to
// KoDbViewRep::ViewOrientType when the keyword is chosen.
struct Orientation {
    const wchar_t* keyword;
    int orientation;
};

// The numbers reach setOrientation through a plain cast, so they must stay equal to the
// ViewOrientType values. "SW", for example, sets 9, which orientationName later shows as text 277.
// "Current" and "Custom" have no row because they depend on the source type and are handled
// separately in onOrientationCmd.
constexpr Orientation kOrientations[] = {
    {L"Top", 1},  {L"Bottom", 4}, {L"Left", 5}, {L"Right", 2}, {L"Front", 0},
    {L"Back", 3}, {L"SW", 9},     {L"SE", 8},   {L"NE", 6},    {L"NW", 7},
};

// Gives the message number for an orientation's name, used to show the present value in the
// prompt. The table also covers 20 and 21, which no row of kOrientations can set.
unsigned orientationName(int orientation) {
    static constexpr std::pair<int, unsigned> kNames[] = {
        {0, 275}, {1, 271}, {2, 274}, {3, 276}, {4, 272},  {5, 273},
        {6, 279}, {7, 280}, {8, 278}, {9, 277}, {20, 794}, {21, 513},
    };
    for (const auto& [value, name] : kNames)
        if (value == orientation)
            return name;
    // A value without a row still needs a name for the prompt, so it borrows the one of
    // orientation 1: a value of 12 would show text 271.
    return 271;
}

} // namespace

// Sets one of the fixed orientations, the last one, or a custom one. The prompt text is built
// once, before the loop; it stays correct because the branches that set an orientation return, and
// only refused choices ask again.
Vorn::PromptStatus KoCvViewCommonCmd::onOrientationCmd() {
    const KoString prompt =
        KoCvMessage::text(227, {KoCvMessage::text(orientationName(orientation()))});
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        // When frameEnds reports true, the wait has already decided the outcome and answer holds
        // the status to hand back. Otherwise keyword is ready to be compared. The other keyword
        // prompts here follow the same pattern.
        if (frameEnds(waitKeyword(228, prompt, keyword, kDirtyOrientation), answer))
            return answer;
        for (const Orientation& row : kOrientations) {
            if (is(keyword, row.keyword)) {
                setOrientation(KoDbViewRep::ViewOrientType(row.orientation));
                return Vorn::eNormal;
            }
        }
        if (is(keyword, L"Current")) {
            // The last orientation is offered for a model space source only. Other sources get a
            // message and the prompt again, with nothing changed.
            if (sourceType() == KoDbViewRep::kModelSpace) {
                setOrientation(KoDbViewRep::kLastOrient);
                return Vorn::eNormal;
            }
            KoCvMessage::echo(516);
            continue;
        }
        if (is(keyword, L"Custom")) {
            if (sourceType() == KoDbViewRep::kFile) {
                KoCvMessage::echo(802);
                continue;
            }
            // The status of the point prompts is not passed on. Cancelling them also ends here
            // with eNormal, and the orientation keeps its value because setCustomOrientation runs
            // only after both vectors have been checked.
            onCustomOrientCmd();
            return Vorn::eNormal;
        }
        // A keyword that matched nothing above sets nothing. Accept is reported as eNone so that
        // the caller can tell it from a finished choice.
        return is(keyword, mskAcceptKw) ? Vorn::eNone : Vorn::eNormal;
    }
}

// Asks for the view direction and then leaves the up vector to onCustomUpVectorCmd, which stores
// both. A picked point is read as a vector from the origin: the point 1,1,0 gives the direction
// (1,1,0).
Vorn::PromptStatus KoCvViewCommonCmd::onCustomOrientCmd() {
    for (;;) {
        if (koedInitGet(2048, nullptr) != Vorn::eNormal)
            return Vorn::eCancel;
        KoGePoint3d point;
        const int status = koedGetPoint(nullptr, KoCvMessage::text(795).kwsz(), point);
        if (status != Vorn::eNormal && status != Vorn::eNone)
            return Vorn::eCancel;
        KoGeVector3d direction = point.asVector();
        KoGeVector3d defaultUp(0, 0, 1);
        // Enter reuses the current camera: the direction runs from eye to target, and the camera's
        // up vector becomes the next prompt's default. An eye at (0,0,10) looking at the origin
        // gives (0,0,-1). With a picked point the default up stays (0,0,1).
        if (status == Vorn::eNone) {
            direction = (mMsCurrentCamera.target() - mMsCurrentCamera.eye()).normal();
            defaultUp = mMsCurrentCamera.upVector();
        }
        // Also Enter before there is a current camera: it gives no direction.
        if (direction.isZeroLength()) {
            // Picking the origin itself also ends up here, since 0,0,0 as a vector has no length.
            // The direction is asked for again before any up vector prompt appears.
            KoCvMessage::print(798);
            continue;
        }
        const Vorn::PromptStatus up = onCustomUpVectorCmd(direction, defaultUp);
        // eRejected is a private signal between the two prompts: the user wants to give the
        // direction again. It must not leave this loop; the other statuses are final and go to the
        // caller.
        if (up != Vorn::eRejected)
            return up;
    }
}

// Asks for the up vector and stores it together with the direction, so a cancel never leaves only
// one of them changed. Returns eRejected to go back to the direction prompt, eNone when the
// default was taken and eNormal for a picked point.
Vorn::PromptStatus KoCvViewCommonCmd::onCustomUpVectorCmd(const KoGeVector3d& viewDirection,
                                                          const KoGeVector3d& defaultUpVector) {
    for (;;) {
        if (koedInitGet(2048, KoCvMessage::text(797).kwsz()) != Vorn::eNormal)
            return Vorn::eCancel;
        KoGePoint3d point;
        const int status = koedGetPoint(nullptr, KoCvMessage::text(796).kwsz(), point);
        // The keyword's text is not read: whichever keyword is entered means going back to the
        // direction.
        if (status == Vorn::eKeyword)
            return Vorn::eRejected;
        if (status != Vorn::eNormal && status != Vorn::eNone)
            return Vorn::eCancel;
        // The default goes through the same checks as a picked point. After a direction of (0,0,5)
        // the default (0,0,1) is parallel to it, so Enter prints message 799 and asks again until
        // another vector is given.
        const KoGeVector3d up = status == Vorn::eNone ? defaultUpVector : point.asVector();
        if (up.isZeroLength()) {
            KoCvMessage::print(798);
            continue;
        }
        // An up vector along the line of sight leaves the rotation of the view around that line
        // undefined, so it is refused before anything is stored.
        if (up.isParallelTo(viewDirection)) {
            KoCvMessage::print(799);
            continue;
        }
        setCustomOrientation(viewDirection, up);
        return status == Vorn::eNone ? Vorn::eNone : Vorn::eNormal;
    }
}

// Sets the view style. Base views and other views have their own prompt text and keyword list, 225
// with 226 and 498 with 497; the two numbers must be chosen by the same flag to belong together.
Vorn::PromptStatus KoCvViewCommonCmd::onHiddenLinesCmd() {
    const bool base = isBaseView();
    const KoString prompt = KoCvMessage::text(base ? 225 : 498, {viewStyle()});
    // Two pairs of keywords differ only in case: they are compared exactly.
    static constexpr std::pair<const wchar_t*, Prop::ViewStyleType> kStyles[] = {
        {L"Visible", Prop::ViewStyleType(1)},
        {L"vIsible", Prop::ViewStyleType(2)},
        {L"Shaded", Prop::ViewStyleType(3)},
        {L"sHaded", Prop::ViewStyleType(4)},
    };
    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        if (frameEnds(waitKeyword(base ? 226 : 497, prompt, keyword, kDirtyViewStyle), answer))
            return answer;
        for (const auto& [name, style] : kStyles) {
            // Compared without regard to case, "vIsible" would stop at the first row and set style
            // 1 instead of 2.
            if (keyword == name) {
                setViewStyleType(style);
                return Vorn::eNormal;
            }
        }
        if (is(keyword, L"From")) {
            setViewStyleType(Prop::kStyleFromParent);
            return Vorn::eNormal;
        }
        // Accept ends the prompt only if acceptEnds says so; otherwise, as after an unmatched
        // keyword, the loop asks again.
        if (keyword == mskAcceptKw && acceptEnds(keepPrompting))
            return Vorn::eNormal;
    }
}

// Takes a number, a keyword or other scale text. It therefore reads with koedGetReal inside its
// own PromptScope instead of going through waitKeyword as the keyword-only prompts do.
Vorn::PromptStatus KoCvViewCommonCmd::onScaleCmd() {
    const bool base = isBaseView();
    const KoDbViewRepInfo* info = activeViewRepInfo();
    const double current = info ? KoCvViewEditorImpl::scale(*info, false) : scale();
    KoString shown;
    // A negative scale means that the scale comes from the parent, which is what "From" stores as
    // -1.0 below. The prompt then shows a text in place of a number such as -1.
    if (current < 0.0) {
        shown = KoCvMessage::text(218);
    } else {
        wchar_t text[128];
        // If the number cannot be formatted, shown stays empty and the prompt still appears, only
        // without the current value.
        if (kodbRToS(current, -1, -1, text, std::size(text)) == Vorn::eNormal)
            shown = KoString(text);
    }
    const KoString prompt = KoCvMessage::text(base ? 224 : 499, {shown});
    const KoString keywords = KoCvMessage::text(base ? 268 : 500);
    bool keepPrompting = true;
    for (;;) {
        if (koedInitGet(134, keywords.kwsz()) != Vorn::eNormal)
            return Vorn::eCancel;
        double value = 0.0;
        int status = Vorn::eNone;
        {
            // The inner block ends the scope as soon as the input returns. The state bits and the
            // accept mask are thus back in place before setScale or the accept step runs.
            const PromptScope waiting(*this, kGettingInput, kDirtyScale,
                                      PromptScope::Filters::none);
            status = koedGetReal(prompt.kwsz(), &value);
        }
        if (status == Vorn::eNormal) {
            setScale(value);
            return Vorn::eNormal;
        }
        // Enter keeps the present scale and counts as a finished step.
        if (status == Vorn::eNone)
            return Vorn::eNormal;
        // A cancelled scale keeps the options prompt going.
        if (status != Vorn::eKeyword)
            return Vorn::eNone;
        // With eKeyword the number in value is not used. The text is read back and tried as
        // "From", then as accept, and last as scale text.
        wchar_t typed[512] = L"";
        koedGetInput(typed, std::size(typed));
        if (is(typed, L"From")) {
            setScale(-1.0);
            return Vorn::eNormal;
        }
        if (is(typed, mskAcceptKw)) {
            if (acceptEnds(keepPrompting))
                return Vorn::eNone;
            continue;
        }
        // This overload takes the typed text and reports whether it could be used. On false the
        // message is printed and the scale asked for again.
        if (setScale(typed))
            return Vorn::eNormal;
        KoCvMessage::print(501);
    }
}

// Runs the visibility flags as a menu: each chosen flag gets its own yes/no prompt and then the
// menu returns. Leaving by eXit or accept goes through onAcceptCmd. Foreshortening has no keyword
// here because onVisibilityOption asks for it after tangent edges are turned on.
Vorn::PromptStatus KoCvViewCommonCmd::onVisibilityCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    static constexpr std::pair<const wchar_t*, VisibilityFlag> kFlags[] = {
        {L"Interference", kInterferenceEdges}, {L"TAngent", kTangentEdges}, {L"Bend", kBendEdges},
        {L"THread", kThreadFeatures},          {L"Presentation", kTrails},
    };
    const KoString prompt = KoCvMessage::text(233);
    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        if (frameEnds(waitKeyword(234, prompt, keyword, 0), answer))
            return answer;
        bool acceptStep = is(keyword, L"eXit") || is(keyword, mskAcceptKw);
        for (const auto& [name, flag] : kFlags) {
            if (acceptStep || !is(keyword, name))
                continue;
            const Vorn::PromptStatus step = onVisibilityOption(flag);
            // Acceptance is tested before the step's status. If the command was accepted while the
            // flag's prompt waited, the accept step below runs even when that prompt returned
            // eCancel; in the reverse order such a status would end the method first.
            if (isAccepted())
                acceptStep = true;
            else if (step != Vorn::eNormal && step != Vorn::eNone)
                return step;
            break;
        }
        if (!acceptStep)
            continue;
        const Vorn::PromptStatus accepted = onAcceptCmd(keepPrompting);
        if (accepted != Vorn::eNormal && accepted != Vorn::eNone)
            return accepted;
        // Only the accept step can clear keepPrompting. While it stays true the command goes on
        // and the menu is shown again.
        if (!keepPrompting)
            return Vorn::eNormal;
    }
}

// Asks yes or no for one flag and writes the whole flag set back with only that bit changed.
// Returns eNone when nothing was written, which onVisibilityCmd treats as a reason to keep going.
Vorn::PromptStatus KoCvViewCommonCmd::onVisibilityOption(VisibilityFlag flag) {
    struct Row {
        VisibilityFlag flag;
        unsigned name;
        int control;
        Bits mask;
    };
    // Ties each flag to its prompt text, its ribbon control and its accept mask. Each mask joins
    // the shared bit 0x2 with a bit of its own, as in 0x4002 = 0x4000 | 0x2, and the own bits
    // double from row to row.
    static constexpr Row kRows[] = {
        {kInterferenceEdges, 236, 17, 0x4002}, {kTangentEdges, 237, 18, 0x8002},
        {kForeshortened, 238, 19, 0x10002},    {kBendEdges, 239, 20, 0x20002},
        {kThreadFeatures, 240, 21, 0x40002},   {kTrails, 241, 22, 0x80002},
    };
    const Row* row = nullptr;
    for (const Row& candidate : kRows)
        if (candidate.flag == flag)
            row = &candidate;
    if (row == nullptr)
        return Vorn::eFailed;
    // A flag whose control is disabled is not asked for. The eNone result lets the visibility menu
    // continue instead of ending it.
    if (!isControlEnabled(ControlType(row->control))) {
        KoCvMessage::echo(315);
        return Vorn::eNone;
    }
    unsigned value = visibility();
    const KoString prompt =
        KoCvMessage::text(row->name, {KoCvMessage::text((value & flag) ? 242 : 243)});
    if (koedInitGet(0, KoCvMessage::text(235).kwsz()) != Vorn::eNormal)
        return Vorn::eCancel;
    wchar_t keyword[256] = L"";
    const Vorn::PromptStatus status = getKeyword(prompt, keyword, std::size(keyword), 0, row->mask);
    if (status == Vorn::eNone)
        return Vorn::eNone;
    if (status != Vorn::eNormal)
        return Vorn::eCancel;
    if (is(keyword, mskAcceptKw))
        return Vorn::eNone;
    // Only the asked bit moves. For a flag worth 0x4 in a set of 0x5, "No" leaves 0x1 and "Yes"
    // leaves 0x5.
    if (is(keyword, L"Yes"))
        value |= flag;
    else if (is(keyword, L"No"))
        value &= ~unsigned(flag);
    if (flag != kTangentEdges) {
        setVisibility(value);
    } else if ((value & kTangentEdges) == 0) {
        // Foreshortening needs tangent edges.
        setVisibility(value & ~unsigned(kForeshortened));
    } else {
        // Tangent edges must be stored before the nested call, because that call reads
        // visibility() afresh and would otherwise write the old bit back. The nesting stops after
        // one level, and its status is ignored: cancelling the foreshortening question keeps
        // tangent edges on.
        setVisibility(value);
        onVisibilityOption(kForeshortened);
    }
    return Vorn::eNormal;
}

// The shared yes/no prompt of the cut, label and hatching options. The caller gives the message
// that frames the current value, the accept mask and the setter to run; the setter is called only
// for an explicit "Yes" or "No".
Vorn::PromptStatus KoCvViewCommonCmd::onYesNoOption(unsigned format, bool current, Bits mask,
                                                    bool (KoCvViewCommonCmd::*write)(bool)) {
    if (!mViewRep)
        return Vorn::eFailed;
    const KoString prompt = KoCvMessage::text(format, {KoCvMessage::text(current ? 242 : 243)});
    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        if (frameEnds(waitKeyword(347, prompt, keyword, mask), answer))
            return answer;
        if (keyword == L"Yes" || keyword == L"No") {
            (this->*write)(keyword == L"Yes");
            return Vorn::eNormal;
        }
        if (keyword == mskAcceptKw && acceptEnds(keepPrompting))
            return Vorn::eNormal;
    }
}

// Gives setCutInheritance, which takes a number, the bool signature that onYesNoOption expects:
// yes stores 1 and no stores 0.
bool KoCvViewCommonCmd::setCutOption(bool on) {
    return setCutInheritance(on ? 1u : 0u);
}

Vorn::PromptStatus KoCvViewCommonCmd::onCutOption() {
    // Only the lowest bit decides what the prompt shows: an inheritance value of 3 gives 3 & 1 = 1
    // and is shown as yes, a value of 2 as no.
    return onYesNoOption(747, (cutInheritance() & 1u) != 0, kDirtyCutInheritance,
                         &KoCvViewCommonCmd::setCutOption);
}

Vorn::PromptStatus KoCvViewCommonCmd::onShowLabelOption() {
    return onYesNoOption(348, isShowViewLabel(), kDirtyShowViewLabel,
                         &KoCvViewCommonCmd::setShowLabelOption);
}

Vorn::PromptStatus KoCvViewCommonCmd::onHatchingOption() {
    return onYesNoOption(349, isShowHatch(), kDirtyShowHatch,
                         &KoCvViewCommonCmd::setHatchingOption);
}

// Switches between aligned and orthogonal projection. A choice that the section line or the child
// views do not permit prints a message and ends with eNormal, leaving the type as it was.
Vorn::PromptStatus KoCvViewCommonCmd::onProjectionCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    const KoString prompt = KoCvMessage::text(337, {projectionTypeName()});
    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        if (frameEnds(waitKeyword(336, prompt, keyword, kDirtyProjectionType), answer))
            return answer;
        KoDbViewRepInfo* info = activeViewRepInfo();
        if (keyword == L"Normal") {
            // "Normal" sets the aligned type, which needs a section line with a bend: two points
            // make one straight segment, so at least three are required. Without a place jig there
            // is no line to count and the choice is refused too.
            if (mPlaceJig && mPlaceJig->sectionLinePointCount() >= 3) {
                // An orthogonal view that already has child views other than details keeps its
                // type.
                if (projectionType() == Prop::kProjectionOrthogonal && info &&
                    KoDbViewRepUtil::hasChildViewButNotDetail(info->viewRepId()))
                    KoCvMessage::print(785);
                else
                    setProjectionType(Prop::kProjectionAligned);
            } else {
                KoCvMessage::print(633);
            }
            return Vorn::eNormal;
        }
        if (keyword == L"Orthogonal") {
            // The section symbol comes from the place jig and is passed as null when there is
            // none, so the check has to decide from the view's info alone. Without an active info
            // the choice is refused.
            if (info && KoDbViewRepUtil::isValidSectionLine(
                            mPlaceJig ? mPlaceJig->sectionSymbol() : nullptr, *info, false))
                setProjectionType(Prop::kProjectionOrthogonal);
            else
                KoCvMessage::print(782);
            return Vorn::eNormal;
        }
        if (keyword == mskAcceptKw && acceptEnds(keepPrompting))
            return Vorn::eNormal;
    }
}

// The shared prompt for a short table of keywords, compared exactly. The chosen number goes to
// set, so the same loop can change the view or fill a caller's variable. Returns eNone for eXit,
// without calling set.
Vorn::PromptStatus KoCvViewCommonCmd::onExactChoice(unsigned keywords, const KoString& prompt,
                                                    Bits mask, std::span<const ExactChoice> choices,
                                                    const std::function<void(int)>& set) {
    bool keepPrompting = true;
    for (;;) {
        std::wstring keyword;
        Vorn::PromptStatus answer = Vorn::eNone;
        if (frameEnds(waitKeyword(keywords, prompt, keyword, mask), answer))
            return answer;
        for (const ExactChoice& choice : choices) {
            if (keyword == choice.keyword) {
                set(choice.value);
                return Vorn::eNormal;
            }
        }
        if (keyword == L"eXit")
            return Vorn::eNone;
        if (keyword == mskAcceptKw && acceptEnds(keepPrompting))
            return Vorn::eNormal;
    }
}

Vorn::PromptStatus KoCvViewCommonCmd::onBoundaryCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    static constexpr ExactChoice kBoundaries[] = {{L"Circular", 0}, {L"Rectangular", 1}};
    return onExactChoice(370, KoCvMessage::text(371, {boundaryTypeName()}), kDirtyBoundaryType,
                         kBoundaries,
                         [this](int value) { setBoundaryType(Prop::DetailBoundaryType(value)); });
}

// The numbers in the table are cast to KoDbDetailViewStyle::ModelEdge, so their order must follow
// that enumeration.
Vorn::PromptStatus KoCvViewCommonCmd::onModelEdgeCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    static constexpr ExactChoice kEdges[] = {
        {L"Smooth", 0}, {L"Border", 1}, {L"Connection", 2}, {L"Jagged", 3}};
    return onExactChoice(
        387, KoCvMessage::text(388, {modelEdgeTypeName()}), kDirtyModelEdgeType, kEdges,
        [this](int value) { setModelEdgeType(KoDbDetailViewStyle::ModelEdge(value)); });
}

// Same choice as onBoundaryCmd, but the result goes to the caller's variable and the view is left
// alone, so no view is needed. The variable keeps its value on eXit or cancel. The lambda may hold
// it by reference because onExactChoice calls set before it returns.
Vorn::PromptStatus KoCvViewCommonCmd::onBoundary4RCmd(std::uint32_t& boundaryType) {
    static constexpr ExactChoice kBoundaries[] = {{L"Circular", 0}, {L"Rectangular", 1}};
    return onExactChoice(
        370, KoCvMessage::text(371, {KoCvMessage::text(646)}), kDirtyBoundaryType, kBoundaries,
        [&boundaryType](int value) { boundaryType = static_cast<std::uint32_t>(value); });
}

// Asks once, without a loop, and writes sectionType only for a keyword of the table. Another
// keyword that gets through returns eNormal with sectionType as the caller passed it, so it should
// hold a usable value beforehand.
Vorn::PromptStatus KoCvViewCommonCmd::onSectionTypeOption(std::uint32_t& sectionType) {
    static constexpr std::pair<const wchar_t*, std::uint32_t> kTypes[] = {
        {L"Full", 1}, {L"Half", 2}, {L"OFfset", 3}, {L"Aligned", 4}, {L"OBject", 5}};
    std::wstring keyword;
    Vorn::PromptStatus answer = Vorn::eNone;
    if (frameEnds(waitKeyword(585, KoCvMessage::text(583), keyword, 0), answer))
        return answer;
    for (const auto& [name, type] : kTypes) {
        if (is(keyword, name)) {
            sectionType = type;
            return Vorn::eNormal;
        }
    }
    return is(keyword, L"eXit") ? Vorn::eNone : Vorn::eNormal;
}
