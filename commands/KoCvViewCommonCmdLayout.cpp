// The choice of the layout a new view is placed on.

#include "commands/KoCvViewCommonCmd.h"

#include "commands/KoCvLayoutHelper.h"
#include "editor/KoCvMessage.h"
#include "kocore/KoEdPrompts.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoUtPrint.h"

#include <array>

namespace {

constexpr unsigned kInvalidLayoutName = 118;
constexpr unsigned kModelLayoutName = 123;
constexpr unsigned kLayoutPrompt = 519;
constexpr unsigned kLayoutKeywords = 520;
constexpr unsigned kNewLayoutPrompt = 521;
constexpr std::size_t kLayoutNameSize = 256;

// The entities listed are highlighted while it lives; ids that cannot be
// opened are skipped.
class HighlightedEntities {
public:
    // Keeps the pointer and not a copy, so the array must outlive this object and stay unchanged;
    // otherwise the destructor would unhighlight a different set. Null means there is nothing to
    // highlight.
    explicit HighlightedEntities(const KoDbObjectIdArray* ids) : mIds(ids) { show(true); }
    ~HighlightedEntities() { show(false); }
    HighlightedEntities(const HighlightedEntities&) = delete;
    HighlightedEntities& operator=(const HighlightedEntities&) = delete;

private:
    void show(bool on) const {
        if (mIds == nullptr)
            return;
        for (const KoDbObjectId& id : *mIds) {
            KoDbObjectPointer<KoDbEntity> entity(id, KoDbOpenMode::kForRead);
            if (entity.openStatus() != Vorn::eOk)
                continue;
            if (on)
                entity->highlight();
            else
                entity->unhighlight();
        }
    }

    const KoDbObjectIdArray* mIds;
};

// One line of a layout prompt: normal with the text, else the status.
int readLayoutName(const KoString& prompt, std::wstring& answer) {
    // The buffer starts zeroed, so the answer is an empty string, not garbage, if the call writes
    // nothing to it.
    std::array<wchar_t, kLayoutNameSize> buffer{};
    const int status = koedGetString(1, prompt.kwsz(), buffer.data(), buffer.size());
    answer = buffer.data();
    return status;
}

} // namespace

void KoCvViewCommonCmd::getFormatedMessageStr(KoString& text, unsigned id,
                                              const KoString& argument) {
    text = KoCvMessage::text(id, {argument});
}

bool KoCvViewCommonCmd::isValidExtents(const KoDbExtents& extents) {
    const KoGePoint3d& low = extents.minPoint();
    const KoGePoint3d& high = extents.maxPoint();
    // Equal corners pass, so a flat box counts: low (0,0,0) with high (5,0,2) is valid, while a
    // high x of -1 is not.
    return high.x >= low.x && high.y >= low.y && high.z >= low.z;
}

// Asks until an answer is usable and keeps the choice in the helper. The two output parameters are
// written at the very end, so after a cancel or a failure they still hold what the caller put
// there.
Vorn::PromptStatus KoCvViewCommonCmd::selectLayout(KoString& layoutName, KoDbObjectId& layoutId,
                                                   bool activate,
                                                   const KoDbObjectIdArray* highlighted) {
    KoCvLayoutHelper helper(workingDatabase());
    const KoString keywords = KoCvMessage::text(kLayoutKeywords);
    const KoString& defaultName = helper.defaultLayoutName();
    KoString prompt;
    // With a default of Layout1 the argument is a space and the name in angle brackets; without a
    // default it is empty and the prompt offers nothing.
    getFormatedMessageStr(prompt, kLayoutPrompt,
                          defaultName.isEmpty() ? KoString()
                                                : KoString::format(L" <%s>", defaultName.kwsz()));
    bool takeDefault = false;
    {
        // This inner block ends the highlighting before a layout is created or made current below.
        const HighlightedEntities shown(highlighted);
        for (;;) {
            std::wstring answer;
            const int status = readLayoutName(prompt, answer);
            if (status == Vorn::eCancel)
                return Vorn::eCancel;
            if (status != Vorn::eNormal)
                return Vorn::eNone;
            const KoString typed(answer);
            // Enter takes the default; with no default the question is asked again.
            if (answer.empty()) {
                if (defaultName.isEmpty())
                    continue;
                takeDefault = true;
                break;
            }
            // A match with the first keyword lists the layouts except the model one and asks
            // again. It is tested before the names, so a layout named like the keyword cannot be
            // picked by typing.
            if (koedCheckStringAgainstKwords(typed.kwsz(), keywords.kwsz()) == 1) {
                for (const KoCvLayoutHelper::Layout& layout : helper.layouts()) {
                    if (&layout != helper.modelLayout())
                        koutPrintf(L"%s\n", layout.name.kwsz());
                }
                continue;
            }
            // An existing layout is accepted before the name check, which matters just for names
            // still to be created.
            const KoCvLayoutHelper::Layout* named = helper.find(typed);
            if (named != nullptr && named != helper.modelLayout()) {
                helper.choose(typed, true);
                break;
            }
            // What gets here is either unknown or the model layout. Bad names go first, then the
            // model layout, and what remains is a new name, chosen with false because no such
            // layout exists yet.
            if (!kodbSNValid(typed.kwsz(), 0)) {
                KoCvMessage::echo(kInvalidLayoutName, {typed});
                continue;
            }
            if (named != nullptr) {
                KoCvMessage::echo(kModelLayoutName, {typed});
                continue;
            }
            helper.choose(typed, false);
            break;
        }
    }
    if (takeDefault) {
        // The default may no longer name a usable layout; then the helper's earlier choice stands.
        const KoCvLayoutHelper::Layout* found = helper.find(defaultName);
        if (found != nullptr && found != helper.modelLayout())
            helper.choose(defaultName, true);
    }
    // A layout that could not be made or made current is no choice.
    if (activate && !helper.activateOrCreate())
        return Vorn::eFailed;
    layoutName = helper.chosenName();
    // Without activation a new name may not be among the layouts yet, so the caller can get a name
    // together with a null id.
    const KoCvLayoutHelper::Layout* chosen = helper.find(layoutName);
    layoutId = chosen != nullptr ? chosen->layoutId : KoDbObjectId::kNull;
    return Vorn::eNormal;
}

// Works on the caller's helper and leaves the choice there, so there are no output parameters.
Vorn::PromptStatus KoCvViewCommonCmd::selectNewLayout(KoCvLayoutHelper& helper, bool activate) {
    KoString prompt;
    getFormatedMessageStr(prompt, kNewLayoutPrompt, helper.proposedLayoutName());
    for (;;) {
        std::wstring answer;
        const int status = readLayoutName(prompt, answer);
        if (status == Vorn::eCancel)
            return Vorn::eCancel;
        // Both replies take the proposed name, but they end differently: eNone returns at once
        // with the choice stored and no layout activated, while an empty normal answer leaves the
        // loop and goes on to activation.
        if (status == Vorn::eNone || (status == Vorn::eNormal && answer.empty())) {
            if (!helper.isValidNewName(helper.proposedLayoutName()))
                return Vorn::eNone;
            helper.choose(helper.proposedLayoutName(), false);
            if (status == Vorn::eNone)
                return Vorn::eNone;
            break;
        }
        if (status != Vorn::eNormal)
            return Vorn::eNone;
        const KoString typed(answer);
        if (!kodbSNValid(typed.kwsz(), 0)) {
            KoCvMessage::echo(kInvalidLayoutName, {typed});
            continue;
        }
        // Here the layout must be new, so a name already in use is refused, the model layout's
        // included.
        if (helper.find(typed) != nullptr) {
            KoCvMessage::echo(kModelLayoutName, {typed});
            continue;
        }
        helper.choose(typed, false);
        break;
    }
    if (activate && !helper.activateOrCreate())
        return Vorn::eFailed;
    return Vorn::eNormal;
}
