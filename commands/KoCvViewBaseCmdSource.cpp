// The source choice of the base view command: model-space bodies, a model
// file or a Merrow design, and the new view's defaults for the model's kind.

#include "commands/KoCvViewBaseCmd.h"

#include "commands/KoCvPromptAnswers.h"
#include "commands/KoCvViewSourceChoice.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "kocore/KoEdCommandOptions.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEdPrompts.h"
#include "requests/KoCvViewRequestContext.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvBrkProjMgr.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "win/FileAttributes.h"
#include "wqhostableui/CWqUiPathname.h"

#include <array>

namespace {

// Turns the user's choice of model-space bodies, a model file or a Merrow design into a filled
// source record, then into the defaults of a new view. selectSource runs first: it settles the
// kind, hands file and Merrow sources to selectExternalSource and its path prompts, and leaves the
// drawing in the layout that is to take the view. initViewInfoFromSource comes after it, because
// it reads whichever layout is active by then, and it ends with applySourceDefaults. The
// KoCvViewSourceChoice record carries the data between these steps, and the state word shared with
// the ribbon decides how an accept keyword is treated.
enum SourceKind { kModel = 0, kFile = 1, kMerrowDesign = 2 };

// Ids of texts looked up through KoCvMessage. Ids 376 and 383 are no prompts of their own:
// promptSourceKind inserts one of them into text 375 as the default shown.
constexpr unsigned kNoBodies = 130;
constexpr unsigned kModelFilePrompt = 311;
constexpr unsigned kBadModelFile = 312;
constexpr unsigned kSourceKeywords = 374;
constexpr unsigned kSourcePrompt = 375;
constexpr unsigned kFileDefault = 376;
constexpr unsigned kModelDefault = 383;
constexpr unsigned kActiveDesignView = 508;
constexpr unsigned kDesignPrompt = 800;
constexpr unsigned kBadDesign = 801;
constexpr unsigned kDesignKeyPrompt = 823;

// The source prompt waits also for the ribbon's acceptance.
constexpr KoCvViewEditorImpl::Bits kSourcePromptMask = 0x80000000ull;
// The sizes count wchar_t elements, not bytes; the prompts receive them through buffer.size().
constexpr std::size_t kKeywordSize = 256;
constexpr std::size_t kPathSize = 1024;
constexpr std::size_t kDesignKeySize = 256;
constexpr const wchar_t* kDefaultDesignKey = L"DesignInfo";

// The text of a name of the record, or the model's own when it is empty.
const KoString& orActive(const KoString& chosen, const KoString& active) {
    return chosen.isEmpty() ? active : chosen;
}

} // namespace

// When a ribbon change ended the waiting prompt, both bits are cleared together, so the acceptance
// that came with it is not taken later as the wish to finish the command. A plain accept leaves
// the state word as it is.
Vorn::PromptStatus KoCvViewBaseCmd::onAcceptCmd(bool& keepPrompting) {
    keepPrompting = false;
    if (isActiveCLdirtiedFromRibbon())
        clearStateFlag(kAccepted | kActiveCLDirtiedFromRibbon);
    return Vorn::eNormal;
}

// The order of the tests matters: a running script suppresses dialogs whatever Lisp or FILEDIA
// say, and Lisp is asked before FILEDIA. With FILEDIA at 1 and neither bit set, the result is
// false and dialogs may open.
bool KoCvViewBaseCmd::dialogsSuppressed() {
    const int activity = koedCommandActive();
    if ((activity & KOED_CMDACTIVE_SCRIPT) != 0)
        return true;
    if ((activity & KOED_CMDACTIVE_LISP) != 0)
        return !koedInitDialog(false);
    return KoCv::readShortVariable(L"FILEDIA") == 0;
}

// Prefers the answer selectSource stored, so the keyword prompt and the later choice between typed
// path and dialog rest on the same reading. Before selectSource has run, the value is worked out
// afresh.
bool KoCvViewBaseCmd::fileDialogsSuppressed() const {
    return mDialogsSuppressed ? *mDialogsSuppressed : dialogsSuppressed();
}

// Expects choice.database to be set and, in paper space, partial and bodyIds as well. A cancelled
// source gives eCancel and a model source without bodies gives eFailed; other prompts pass their
// own status through.
Vorn::PromptStatus KoCvViewBaseCmd::selectSource(KoCvViewSourceChoice& choice) {
    mDialogsSuppressed = dialogsSuppressed();
    const bool suppressed = *mDialogsSuppressed;
    const int version = koedGetCommandVersion();
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(choice.database, true,
                                                                    KoString());
    const bool bodies = manager != nullptr && manager->containBody();
    int kind = bodies ? kModel : kFile;
    // Versions 1 and 2 are never asked and keep the default kind. For version 3 with no bodies and
    // dialogs allowed, the bracket is false, so the kind stays kFile and the host's dialog opens
    // directly; with dialogs suppressed, the keyword prompt comes first.
    if (version != 1 && version != 2 && (bodies || suppressed)) {
        const Vorn::PromptStatus status = promptSourceKind(kind);
        if (status != Vorn::eNormal)
            return status;
    }
    KoDbViewRepModelSpaceViewMgr* merrow = kind == kMerrowDesign ? manager : nullptr;
    // Two variables separate three places. CVPORT 1 means paper space; CVPORT 2 with TILEMODE 0
    // means a viewport of a layout; CVPORT 2 with TILEMODE 1 leaves both flags false, which is the
    // Model layout.
    const bool paperSpace = KoCv::readShortVariable(L"CVPORT") == 1;
    // A model-space viewport of a layout: its paper space takes the view.
    const bool layoutViewport = !paperSpace && KoCv::readShortVariable(L"TILEMODE") == 0;
    // The source is chosen before any change of layout, so cancelling it leaves the user where the
    // command started.
    if (kind != kModel) {
        if (!selectExternalSource(choice, merrow))
            return Vorn::eCancel;
        if (paperSpace)
            return Vorn::eNormal;
        if (layoutViewport) {
            KoCorvaneUtil::switchToPaperSpace();
            return Vorn::eNormal;
        }
        // From the Model layout a target layout has to be chosen and activated. Its name and id
        // are dropped here because initViewInfoFromSource asks for the active layout itself.
        KoString layoutName;
        KoDbObjectId layoutId;
        return selectLayout(layoutName, layoutId, true, nullptr);
    }
    // Reached when the user picks Model in an empty model space, for example with dialogs
    // suppressed, where the prompt is shown although bodies is false.
    if (!bodies) {
        KoCvMessage::print(kNoBodies);
        return Vorn::eFailed;
    }
    // Paper space takes the bodies the record already holds, a layout viewport takes the whole
    // model space, and only the Model layout asks for bodies.
    bool partial = false;
    KoDbObjectIdArray bodyIds;
    Vorn::PromptStatus status = Vorn::eNormal;
    if (paperSpace) {
        partial = choice.partial;
        bodyIds = choice.bodyIds;
    } else if (layoutViewport) {
        KoCorvaneUtil::switchToPaperSpace();
    } else {
        status = selectMSModels(true, partial, bodyIds);
    }
    if (status != Vorn::eNormal)
        return status;
    choice.sourceKind = KoDbViewRep::kModelSpace;
    choice.fileName = KoString();
    choice.partial = partial;
    // Ids are kept only for a partial view; an empty list stands for all bodies. The list must be
    // stored before initSolidExtents, which reads it from the record.
    choice.bodyIds = partial ? bodyIds : KoDbObjectIdArray();
    initSolidExtents(partial, choice.bodyIds);
    initModelSpaceCamera();
    return Vorn::eNormal;
}

// The incoming choice is the default shown in the prompt, and it stays in force on Enter, on the
// accept keyword and on an answer that matches no keyword. Any status other than normal or none
// becomes eCancel.
Vorn::PromptStatus KoCvViewBaseCmd::promptSourceKind(int& choice) {
    const KoString keywords = KoCvMessage::text(kSourceKeywords);
    const KoString prompt = KoCvMessage::text(
        kSourcePrompt, {KoCvMessage::text(choice != kModel ? kFileDefault : kModelDefault)});
    if (koedInitGet(0, keywords.kwsz()) != Vorn::eNormal)
        return Vorn::eCancel;
    std::array<wchar_t, kKeywordSize> buffer{};
    const Vorn::PromptStatus status =
        getKeyword(prompt, buffer.data(), buffer.size(), 0, kSourcePromptMask);
    if (status == Vorn::eNone)
        return Vorn::eNormal;
    if (status != Vorn::eNormal)
        return Vorn::eCancel;
    // The comparison is exact, capitals included, so these literals must keep the spelling in
    // which the prompt returns its keywords.
    const std::wstring answer = buffer.data();
    if (answer == L"Model")
        choice = kModel;
    else if (answer == L"File")
        choice = kFile;
    else if (answer == L"meRrow")
        choice = kMerrowDesign;
    else if (KoCvPromptAnswers::is(answer, mskAcceptKw)) {
        bool keepPrompting = false;
        return onAcceptCmd(keepPrompting);
    }
    return Vorn::eNormal;
}

// A manager selects the Merrow route; null selects the model file route. False means that no
// source was chosen, which selectSource reports as a cancel.
bool KoCvViewBaseCmd::selectExternalSource(KoCvViewSourceChoice& choice,
                                           KoDbViewRepModelSpaceViewMgr* manager) {
    if (manager != nullptr) {
        if (!promptMerrowDesign(choice))
            return false;
        promptMerrowDesignKey(choice);
        // The directory and the key come from the two prompts above, so both must be answered
        // before the source is added and made active.
        manager->setDirectory(choice.fileName);
        manager->setActiveMerrowSource(manager->addMemMerrowSource(choice.designKey));
        // The extents have to be read first, since syncMerrowCamera aims the camera at the centre
        // of the solids.
        if (!initMerrowSolidExtents())
            return false;
        syncMerrowCamera();
        return true;
    }
    // With dialogs suppressed the path is typed. A false answer ends the choice unless the user
    // typed "~", which falls through to the host's dialog below.
    if (fileDialogsSuppressed()) {
        bool dialogWanted = false;
        if (promptModelFile(choice, dialogWanted))
            return true;
        if (!dialogWanted)
            return false;
    }
    IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost();
    return host != nullptr && host->selectSourceFile(choice);
}

// Asks until the path exists or the prompt is ended, and writes path only on success. False has
// two meanings, told apart by dialogWanted: set for "~", clear for a cancel. When dialogAllowed is
// false, "~" is checked like any other path.
bool KoCvViewBaseCmd::promptExistingPath(unsigned prompt, unsigned refusal, bool dialogAllowed,
                                         KoString& path, bool& dialogWanted) {
    dialogWanted = false;
    const KoString text = KoCvMessage::text(prompt);
    for (;;) {
        std::array<wchar_t, kPathSize> buffer{};
        const int status = koedGetString(1, text.kwsz(), buffer.data(), buffer.size());
        // A path too long for the prompt is refused whole, never checked cut.
        if (status != Vorn::eNormal && status != Vorn::eTruncated)
            return false;
        const std::wstring answer = buffer.data();
        if (dialogAllowed && status == Vorn::eNormal && answer == L"~") {
            dialogWanted = true;
            return false;
        }
        CWqUiPathname name;
        std::array<wchar_t, kPathSize> full{};
        // Parse must come before GetFullPath, which works on the parsed name. The test is for
        // existence only: GetFileAttributesW answers for a folder as well as for a file. A
        // truncated answer stops at the first condition and gets the refusal message.
        if (status == Vorn::eNormal && name.Parse(answer.c_str()) &&
            name.GetFullPath(full.data(), full.size()) &&
            GetFileAttributesW(full.data()) != INVALID_FILE_ATTRIBUTES) {
            path = KoString(full.data());
            return true;
        }
        KoCvMessage::echo(refusal);
    }
}

// The record changes only when a path was accepted, so after "~" the host's dialog receives it
// untouched.
bool KoCvViewBaseCmd::promptModelFile(KoCvViewSourceChoice& choice, bool& dialogWanted) {
    KoString path;
    if (!promptExistingPath(kModelFilePrompt, kBadModelFile, true, path, dialogWanted))
        return false;
    choice.sourceKind = KoDbViewRep::kFile;
    choice.fileName = path;
    return true;
}

bool KoCvViewBaseCmd::promptMerrowDesign(KoCvViewSourceChoice& choice) {
    KoString path;
    bool dialogWanted = false;
    if (!promptExistingPath(kDesignPrompt, kBadDesign, false, path, dialogWanted))
        return false;
    choice.sourceKind = KoDbViewRep::kMerrow;
    choice.fileName = path;
    return true;
}

// Only eNormal writes designKey; a cancel gives eCancel and any other status eNone, both leaving
// the key as it was. Pressing Enter gives an empty buffer and so the key "DesignInfo".
Vorn::PromptStatus KoCvViewBaseCmd::promptMerrowDesignKey(KoCvViewSourceChoice& choice) {
    std::array<wchar_t, kDesignKeySize> buffer{};
    const int status =
        koedGetString(1, KoCvMessage::text(kDesignKeyPrompt).kwsz(), buffer.data(), buffer.size());
    if (status == Vorn::eCancel)
        return Vorn::eCancel;
    if (status != Vorn::eNormal)
        return Vorn::eNone;
    choice.designKey = buffer[0] != L'\0' ? KoString(buffer.data()) : KoString(kDefaultDesignKey);
    return Vorn::eNormal;
}

// Fills the caller's description and makes it the edited one. The target layout must already be
// active, because its id is read here.
Vorn::PromptStatus KoCvViewBaseCmd::initViewInfoFromSource(KoDbViewRepInfo* info,
                                                           const KoCvViewSourceChoice& choice) {
    if (info == nullptr)
        return Vorn::eFailed;
    KoDbObjectId layoutId;
    if (KoDbViewRepUtil::getActiveLayoutId(layoutId) != Vorn::eOk)
        return Vorn::eFailed;
    info->setLayoutId(layoutId);
    info->setSourceType(choice.sourceKind);
    if (choice.sourceKind == KoDbViewRep::kModelSpace)
        info->setPartialMSView(choice.partial, choice.bodyIds);
    info->setFullFileName(choice.fileName);
    if (!choice.levelOfDetail.isEmpty())
        info->setLOD(choice.levelOfDetail);
    // Switching the project is optional: when the manager does not allow it, the step is skipped
    // and the view is still set up.
    if (!choice.project.isEmpty()) {
        KoCvBrkProjMgr& projects = KoCvBrkAppMgr::instance().projMgr();
        bool canChange = false;
        if (projects.canChangeBrkActiveProject(canChange) == KoCv::eOk && canChange) {
            projects.setBrkProjectToBeActive(choice.project);
            projects.applyActiveProject();
        }
    }
    KoCvDocInfo* docInfo = nullptr;
    if (setAsViewEditor(docInfo, info, nullptr) != KoCv::eOk || docInfo == nullptr)
        return Vorn::eFailed;
    applySourceDefaults(choice);
    return Vorn::eNormal;
}

// Writes to the description held by the view rep's request context and returns false before
// changing anything when that or the document query is missing. An unknown source kind also
// returns false, but after the projection and resolution were set.
bool KoCvViewBaseCmd::applySourceDefaults(const KoCvViewSourceChoice& choice) {
    KoCvViewRequestContext* context = viewRep() ? viewRep()->viewRequestContext() : nullptr;
    KoDbViewRepInfo* info = context ? context->viewRepInfo() : nullptr;
    KoCvViewSourceDocInfoQuery* query = sourceDocInfoQuery();
    if (info == nullptr || query == nullptr)
        return false;
    info->setProjectionType(standardInfo().projectionType);
    info->setDpiResolutionType(standardInfo().resolutionType);
    // These starting values serve model-space views unchanged; the file and Merrow branches
    // replace only what differs.
    auto style = KoDbViewProp::ViewStyleType(2);
    unsigned visibility = 0;
    auto justification = kobk::ViewEnums::EViewJustification(1);
    switch (choice.sourceKind) {
    case KoDbViewRep::kFile: {
        info->setSourceType(KoDbViewRep::kFile);
        info->setFullFileName(choice.fileName);
        // An empty name and the localized text 508 both mean the active design view, so that text
        // is never stored as if it were a real name.
        const bool ownDesignView =
            !choice.designView.isEmpty() &&
            choice.designView.str() != KoCvMessage::text(kActiveDesignView).str();
        info->setDesignView(ownDesignView ? choice.designView : query->activeDesignView());
        info->setLOD(orActive(choice.levelOfDetail, query->activeLOD()));
        info->setPositionalName(orActive(choice.positionalRepresentation, query->activePosVar()));
        info->setBriskenSourceFlags(query->briseknSourceFlags());
        info->setMemberName(query->defaultMember());
        info->setPresentationView(query->activePresentationView());
        if (query->isPart()) {
            // A multi-body part gets style 1 and a single-body part style 2. A document that is
            // neither part, assembly nor presentation keeps style 2 and visibility 0.
            style = KoDbViewProp::ViewStyleType(query->isMultiBody() ? 1 : 2);
            visibility = KoCvViewEditor::kThreadFeatures;
        } else if (query->isAssembly()) {
            style = KoDbViewProp::ViewStyleType(1);
            if (query->isWeldment())
                setWeldment(KoDbViewProp::WeldmentType(1), static_cast<unsigned>(-1));
        } else if (query->isPresentation()) {
            style = KoDbViewProp::ViewStyleType(1);
            visibility = KoCvViewEditor::kTrails;
        }
        break;
    }
    case KoDbViewRep::kMerrow:
        info->setSourceKey(choice.designKey);
        info->setSourceType(KoDbViewRep::kMerrow);
        info->setFullFileName(choice.fileName);
        visibility = KoCvViewEditor::kTrails;
        justification = kobk::ViewEnums::EViewJustification(0);
        break;
    case KoDbViewRep::kModelSpace:
        info->setSourceType(KoDbViewRep::kModelSpace);
        break;
    default:
        return false;
    }
    // Style, visibility and options are applied after the switch, so every recognised kind goes
    // through the same setters with its final values.
    setViewStyleType(*info, style);
    setVisibility(*info, visibility);
    setViewOptions(*info, justification, kobk::ViewEnums::EViewReferenceDataState(2),
                   kobk::ViewEnums::ERefAndNonRefTreatment(0));
    return true;
}
