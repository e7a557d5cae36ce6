// The sub-prompts that choose among names: the model representations, the
// list prompt they share, and the annotation of section and detail views
// (identifier, label, template).

#include "commands/KoCvPromptAnswers.h"
#include "commands/KoCvViewCommonCmd.h"
#include "commands/KoCvViewCommonCmdPromptScope.h"

#include "editor/KoCvMessage.h"
#include "kocore/KoEdPrompts.h"
#include "kout/KoUtPrint.h"

#include <cwctype>
#include <iterator>

namespace {

using KoCvPromptAnswers::is;

// The order of the keywords in this text matters: onStringOption takes the first as the request to
// list the names and the second as accept.
constexpr unsigned kListKeywords = 269;
// Echoed when there is nothing to choose from or the current value is not in the list.
constexpr unsigned kNoChoice = 253;

// Compares names as the ribbon lists them: A to Z folded, and every other
// character through the standard wide lower-casing.
bool sameName(const std::wstring& a, const std::wstring& b) {
    // "C" becomes 'C' - 'A' + 'a' = 'c'. Digits and other characters up to 127 stay as they are;
    // only those above 127 depend on the current locale through towlower.
    auto fold = [](wchar_t c) {
        if (c >= L'A' && c <= L'Z')
            return static_cast<wchar_t>(c - L'A' + L'a');
        return c > 127 ? static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))) : c;
    };
    // Folding works character by character and keeps the length, so names of different length
    // cannot match, and the loop can index both by one counter.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

// Returns the first position of the value, or -1, which onSheetOption reads as having no current
// entry.
template <class T>
int indexOf(const KoArray<T>& values, const T& value) {
    for (int i = 0; i < values.length(); ++i)
        if (values[i] == value)
            return i;
    return -1;
}

} // namespace

// Prints the reason itself when the control is disabled, so a caller only has to skip the option.
bool KoCvViewCommonCmd::isRepresentationEnabled(ControlType control) {
    if (isControlEnabled(control))
        return true;
    KoCvMessage::echo(314);
    return false;
}

// The shared loop of the submenus: runs the option behind a keyword and shows the menu again,
// until Enter, eXit, accept or a failing option ends it. An option's eNone counts as done, so
// leaving a sub-prompt returns to this menu.
Vorn::PromptStatus KoCvViewCommonCmd::onMenu(unsigned keywords, const KoString& prompt, Bits mask,
                                             std::span<const MenuItem> items) {
    for (;;) {
        std::wstring keyword;
        const Vorn::PromptStatus status = waitKeyword(keywords, prompt, keyword, mask);
        if (status == Vorn::eNone)
            return Vorn::eNormal; // Enter is eXit
        if (status != Vorn::eNormal)
            return Vorn::eCancel;
        if (is(keyword, L"eXit") || is(keyword, mskAcceptKw))
            return Vorn::eNormal;
        for (const MenuItem& item : items) {
            if (!is(keyword, item.keyword))
                continue;
            // A negative control number marks an item without a ribbon control. It is tested
            // first, so that number is never cast to a ControlType.
            const bool allowed =
                item.control < 0 || isRepresentationEnabled(ControlType(item.control));
            const Vorn::PromptStatus step = allowed ? (this->*item.option)() : Vorn::eNone;
            // Acceptance in a sub-prompt closes the menu as a success. It is tested before the
            // step's status, which might otherwise be returned as a cancel although the command
            // was accepted.
            if (isAccepted())
                return Vorn::eNormal;
            if (step != Vorn::eNormal && step != Vorn::eNone)
                return step;
            break;
        }
    }
}

// Offers the model representations, each only while its ribbon control is enabled. A model space
// source is turned away with a message and eNone, which lets a calling prompt continue.
Vorn::PromptStatus KoCvViewCommonCmd::onRepresentationCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    if (sourceType() == KoDbViewRep::kModelSpace) {
        KoCvMessage::echo(310);
        return Vorn::eNone;
    }
    static constexpr MenuItem kItems[] = {
        {L"Design", 5, &KoCvViewCommonCmd::onDesignViewOption},
        {L"POsitional", 6, &KoCvViewCommonCmd::onPositionalReprOption},
        {L"Level", 7, &KoCvViewCommonCmd::onLODOption},
        {L"Weldment", 8, &KoCvViewCommonCmd::onWeldmentOption},
        {L"Member", 9, &KoCvViewCommonCmd::onMemberOption},
        {L"Sheet", 10, &KoCvViewCommonCmd::onSheetOption},
        {L"PResentation", 11, &KoCvViewCommonCmd::onPresentationOption},
    };
    return onMenu(245, KoCvMessage::text(244), 0, kItems);
}

// Asks for one of the names by typed text, with keywords to list them and to accept. The choice
// comes back through index, which is valid only with eNormal. Without a notFoundFormat an unknown
// name is asked for again silently.
Vorn::PromptStatus KoCvViewCommonCmd::onStringOption(const KoString& prompt, const Names& names,
                                                     int& index, Bits mask,
                                                     const unsigned* notFoundFormat) {
    // Set before the first return, so a caller that gets eNone or eCancel sees -1 and not a
    // leftover index.
    index = -1;
    bool keepPrompting = true;
    const KoString keywords = KoCvMessage::text(kListKeywords);
    for (;;) {
        if (koedInitGet(0, keywords.kwsz()) != Vorn::eNormal)
            return Vorn::eCancel;
        wchar_t typed[256] = L"";
        int status = Vorn::eNone;
        {
            // The scope closes with this block, before the names are listed or onAcceptCmd runs,
            // so neither works with the waiting state still set.
            const PromptScope waiting(*this, kGettingInput, mask, PromptScope::Filters::none);
            status = koedGetString(1, prompt.kwsz(), typed, std::size(typed));
        }
        if (status == Vorn::eNone)
            return Vorn::eNone;
        if (status != Vorn::eNormal)
            return Vorn::eCancel;
        if (typed[0] == L'\0')
            return Vorn::eNone;
        // The keywords are tested before the names, so text that matches both is taken as the
        // keyword. The result is a position counted from 1.
        const int keyword = koedCheckStringAgainstKwords(typed, keywords.kwsz());
        if (keyword == 1) {
            for (int i = 0; i < names.length(); ++i)
                koutPrintf(L"\n%s", names[i].kwsz());
            continue;
        }
        if (keyword == 2) {
            // The status is not used here; whether the loop ends depends only on keepPrompting,
            // tested at the bottom.
            onAcceptCmd(keepPrompting);
        } else {
            for (int i = 0; i < names.length(); ++i) {
                // The first match wins and only its position is returned, so callers store the
                // listed spelling: "main" typed against Default and Main gives index 1, and "Main"
                // is what gets set.
                if (sameName(names[i].str(), typed)) {
                    index = i;
                    return Vorn::eNormal;
                }
            }
            if (notFoundFormat != nullptr)
                KoCvMessage::print(*notFoundFormat, {KoString(typed)});
        }
        if (!keepPrompting)
            return Vorn::eNone;
    }
}

// The common body of the options whose values are plain names. The three member pointers fetch the
// list, read the current name for the prompt and store the chosen one, so a new option of this
// kind needs only its pointers, message and mask.
Vorn::PromptStatus
KoCvViewCommonCmd::onNamesOption(bool (KoCvViewEditor::*available)(Names&) const,
                                 KoString (KoCvViewEditor::*current)(), unsigned format, Bits mask,
                                 bool (KoCvViewEditor::*choose)(const KoString&)) {
    Names names;
    // A failed query and an empty list are treated alike: a message and eNone, without asking.
    if (!(this->*available)(names) || names.isEmpty()) {
        KoCvMessage::echo(kNoChoice);
        return Vorn::eNone;
    }
    int index = -1;
    const Vorn::PromptStatus status = onStringOption(
        KoCvMessage::text(format, {(this->*current)()}), names, index, mask, nullptr);
    if (status == Vorn::eNormal && index >= 0 && index < names.length())
        (this->*choose)(names[index]);
    return status;
}

Vorn::PromptStatus KoCvViewCommonCmd::onDesignViewOption() {
    return onNamesOption(&KoCvViewEditor::availableDesignViews, &KoCvViewEditor::designView, 246,
                         kDirtyDesignView, &KoCvViewEditor::setDesignView);
}

Vorn::PromptStatus KoCvViewCommonCmd::onPositionalReprOption() {
    return onNamesOption(&KoCvViewEditor::availablePositionals, &KoCvViewEditor::positionalName,
                         247, kDirtyPositional, &KoCvViewEditor::setPositionalName);
}

Vorn::PromptStatus KoCvViewCommonCmd::onLODOption() {
    return onNamesOption(&KoCvViewEditor::availableLODs, &KoCvViewEditor::LOD, 248, kDirtyLOD,
                         &KoCvViewEditor::setLOD);
}

Vorn::PromptStatus KoCvViewCommonCmd::onMemberOption() {
    return onNamesOption(&KoCvViewEditor::availableMembers, &KoCvViewEditor::memberName, 250,
                         kDirtyMember, &KoCvViewEditor::setMemberName);
}

Vorn::PromptStatus KoCvViewCommonCmd::onPresentationOption() {
    return onNamesOption(&KoCvViewEditor::availablePresentations, &KoCvViewEditor::presentation,
                         252, kDirtyPresentation, &KoCvViewEditor::setPresentation);
}

// Like onNamesOption, but a weldment is a type plus an instance id. The three arrays run in
// parallel: position i in each describes the same entry. If the current weldment is not listed
// there is no name for the prompt, so nothing is asked.
Vorn::PromptStatus KoCvViewCommonCmd::onWeldmentOption() {
    KoArray<int> types;
    KoArray<unsigned> instanceIds;
    Names names;
    unsigned instanceId = 0;
    const KoDbViewProp::WeldmentType group = weldment(instanceId);
    int current = -1;
    if (availableWeldments(types, instanceIds, names)) {
        // The id counts only for a single instance. With instance 7 current and instances 3 and 7
        // listed in rows 0 and 1, current becomes 1; other types match on the type alone.
        for (int i = 0; i < types.length() && current == -1; ++i)
            if (types[i] == group &&
                (group != KoDbViewProp::kWeldmentInstance || instanceIds[i] == instanceId))
                current = i;
    }
    if (current == -1) {
        KoCvMessage::echo(kNoChoice);
        return Vorn::eNone;
    }
    int index = -1;
    const Vorn::PromptStatus status = onStringOption(KoCvMessage::text(249, {names[current]}),
                                                     names, index, kDirtyWeldment, nullptr);
    // The position found among the names picks the type and the id from the parallel arrays, so
    // all three must keep the order in which they were filled.
    if (status == Vorn::eNormal && index >= 0 && index < names.length())
        setWeldment(KoDbViewProp::WeldmentType(types[index]), instanceIds[index]);
    return status;
}

Vorn::PromptStatus KoCvViewCommonCmd::onSheetOption() {
    KoArray<int> types;
    Names names;
    // The current type is looked up only if the list could be fetched. A failed fetch and a type
    // missing from the list both give -1 and end without a prompt.
    const int current = availableSheetMetalTypes(types, names)
                            ? indexOf(types, static_cast<int>(sheetMetal()))
                            : -1;
    if (current == -1) {
        KoCvMessage::echo(kNoChoice);
        return Vorn::eNone;
    }
    int index = -1;
    const Vorn::PromptStatus status = onStringOption(KoCvMessage::text(251, {names[current]}),
                                                     names, index, kDirtySheetMetal, nullptr);
    if (status == Vorn::eNormal && index >= 0 && index < names.length())
        setSheetMetal(KoDbViewProp::SheetMetalType(types[index]));
    return status;
}

// Unlike the other name prompts, this one passes a not-found message, so a mistyped template name
// is reported before the prompt returns.
Vorn::PromptStatus KoCvViewCommonCmd::onTemplateOption() {
    Names names;
    availableTemplates(names);
    if (names.isEmpty()) {
        KoCvMessage::echo(344);
        return Vorn::eNone;
    }
    static constexpr unsigned kNotFound = 346;
    int index = -1;
    const Vorn::PromptStatus status = onStringOption(KoCvMessage::text(345, {currentTemplate()}),
                                                     names, index, kDirtyTemplate, &kNotFound);
    if (status == Vorn::eNormal && index >= 0 && index < names.length())
        setCurrentTemplate(names[index]);
    return status;
}

Vorn::PromptStatus KoCvViewCommonCmd::onAnnotationCmd() {
    if (!mViewRep)
        return Vorn::eFailed;
    // A view still being created is recognised by the action type and an existing one by
    // isDetailView. The flag picks the keyword list and the prompt text together; the table of
    // items is the same for both kinds.
    const bool detail = createActionType() == KoCvViewRep::kDetail || isDetailView();
    static constexpr MenuItem kItems[] = {
        {L"Identifier", -1, &KoCvViewCommonCmd::onIdentifierOption},
        {L"Label", -1, &KoCvViewCommonCmd::onShowLabelOption},
        {L"Hatching", -1, &KoCvViewCommonCmd::onHatchingOption},
    };
    return onMenu(detail ? 386 : 338, KoCvMessage::text(detail ? 342 : 339), 0, kItems);
}

// Holds the label name's accept bit while this menu waits. The template and show options add their
// own bits during their prompts, and PromptScope puts the mask back after each.
Vorn::PromptStatus KoCvViewCommonCmd::onLabelOption() {
    if (!mViewRep)
        return Vorn::eFailed;
    static constexpr MenuItem kItems[] = {
        {L"Template", -1, &KoCvViewCommonCmd::onTemplateOption},
        {L"Show", -1, &KoCvViewCommonCmd::onShowLabelOption},
    };
    return onMenu(341, KoCvMessage::text(343), kDirtyLabelName, kItems);
}

// Asks for the identifier until setLabelName takes it. The prompt is rebuilt on each pass, so it
// shows the label name as it stands then.
Vorn::PromptStatus KoCvViewCommonCmd::onIdentifierOption() {
    bool keepPrompting = true;
    const KoString keywords = KoCvMessage::text(268);
    for (;;) {
        if (koedInitGet(0, keywords.kwsz()) != Vorn::eNormal)
            return Vorn::eCancel;
        wchar_t typed[256] = L"";
        int status = Vorn::eNone;
        {
            const PromptScope waiting(*this, kGettingInput, kDirtyLabelName,
                                      PromptScope::Filters::none);
            status = koedGetString(1, KoCvMessage::text(340, {labelName()}).kwsz(), typed,
                                   std::size(typed));
        }
        // Enter and empty text both keep the present identifier.
        if (status == Vorn::eNone || (status == Vorn::eNormal && typed[0] == L'\0'))
            return Vorn::eNone;
        if (status != Vorn::eNormal)
            return Vorn::eCancel;
        // The ribbon accepted while the prompt waited.
        if (isAccepted()) {
            // Text typed in this case is dropped, not stored as the identifier. If the accept step
            // does not end the prompt, the identifier is asked for again.
            if (acceptEnds(keepPrompting))
                return Vorn::eNone;
            continue;
        }
        // Identifiers are stored in capitals: "b1" becomes "B1". If the name is refused, the
        // message quotes the text as it was typed.
        if (setLabelName(KoString(typed).upper()))
            return Vorn::eNormal;
        KoCvMessage::print(350, {KoString(typed)});
    }
}
