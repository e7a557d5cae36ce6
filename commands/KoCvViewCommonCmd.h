#pragma once
// Base of every command object that creates or edits a drawing view. The
// command is at the same time the view editor the ribbon drives: it becomes
// its document's view editor, keeps a word of state bits that the ribbon, the
// prompts and the mouse share, asks the user for the view's properties on the
// command line, and finally hands the view to the request layer.
//
// A command function builds one on its own stack, runs execute() once,
// ignores its answer and destroys it.

#include "commands/KoCvViewCommonCmdJigOwner.h"
#include "editor/KoCvViewEditorImpl.h"
#include "kodb/KoDbExtents.h"
#include "kout/VornStatus.h"
#include "requests/KoCvViewRep.h"
#include "shell/KoCvSessionDocIntVarRestorer.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class KoCvLayoutHelper;
class KoCvSessionDocIntVar;
class KoCvViewPlaceJig;
class KoGiDrawable;
struct KoRbValue;

class KoCvViewCommonCmd : public KoCvViewEditorImpl {
public:
    // The state word.
    enum StateFlag : std::uint32_t {
        kDiscarded = 1,                  // the ribbon cancelled the command
        kAccepted = 2,                   // finish with the current settings
        kSettingAutoScale = 4,           // autoScaleToLayout sets the scale
        kViewOptionsPromptActive = 8,    // the options prompt waits
        kUpdating = 16,                  // the editing command has changes queued
        kGettingInput = 32,              // a prompt of the command waits
        kDragMoving = 64,                // a placed view is dragged
        kActiveCLDirtiedFromRibbon = 128 // a ribbon change ended the waiting prompt
    };
    // The accept keyword, and how the ribbon types it.
    static constexpr const wchar_t* mskAcceptKw = L"ACCEPT";
    static constexpr const wchar_t* mskAcceptCR = L"_ACCEPT\n";
    // The command whose drag timer runs and the one whose model-space
    // selection prompt runs; at most one each.
    static KoCvViewCommonCmd* mpTimerCmd;
    static KoCvViewCommonCmd* mpSSGetCbkCmd;

    ~KoCvViewCommonCmd() override;
    // A copy shares nothing it would free: it has its own parent description
    // and neither the request holder nor the place jig.
    KoCvViewCommonCmd(const KoCvViewCommonCmd& other);
    KoCvViewCommonCmd& operator=(const KoCvViewCommonCmd& other);

    // The editor's operations this base answers.
    Mode mode() override { return kCreating; }
    // The ribbon's buttons: each puts its keyword on the document's command
    // line for the waiting prompt; Cancel cancels it.
    void close() override;
    void discard() override;
    void move() override;
    void select() override;
    void selectDepth() override;
    void returnToLayout() override;
    // The place jig's controls (13 and 30) need the jig and the options prompt.
    bool isControlEnabled(ControlType control) const override;
    // The mouse on placed views comes with the mouse handling; until then
    // nothing is handled.
    bool mouseHandler(MSG* message) override;
    void viewChanged() override;
    bool isGettingInput() const override { return (mState & kGettingInput) != 0; }

    // The command's own operations, in this order.
    virtual Vorn::PromptStatus execute() = 0;
    // The place jig made the previewed view rep.
    virtual void cutBodyPrepared(KoDbObjectId& viewRepId);
    // The SELECT option: the bodies of a model-space view chosen again in the
    // Model layout; the start layout, the jig's transients and the ribbon
    // come back on every path.
    virtual Vorn::PromptStatus onSelectionCmd(bool creating);
    virtual Vorn::PromptStatus onMoveCmd();
    virtual Vorn::PromptStatus onDragMoveCmd();
    // Ends the prompting here: keepPrompting false, normal.
    virtual Vorn::PromptStatus onAcceptCmd(bool& keepPrompting);
    // The session variable that selects the command's contextual ribbon tab.
    virtual KoCvSessionDocIntVar* getViewSystemVar() { return nullptr; }
    virtual bool onInitialize();
    virtual bool processRequests();
    virtual void showProcessRequestMsg() {}
    virtual bool isViewSelected(const KoGePoint3d& screenPoint);
    // Moving a placed view comes with the mouse handling.
    virtual void moveView(const KoGeVector3d& offset);
    virtual KoCvViewRep::CreateActionType createActionType() = 0;

    KoCvViewRep* viewRep() const { return mViewRep.get(); }
    KoDbViewRepInfo* parentViewRepInfo() const { return mParentViewRepInfo.get(); }
    KoCvViewPlaceJig* placeJig() const { return mPlaceJig.get(); }
    // What the command's place jig asks of it.
    IKoCvViewPlaceJigOwner* jigOwner() { return &mJigOwner; }
    const KoDbExtents& solidExtents() const { return mSolidExtents; }
    const KoDbExtents& allSolidsExtents() const { return mAllSolidsExtents; }
    const KoDbViewRepCamera& msCurrentCamera() const { return mMsCurrentCamera; }
    const KoDbViewRepStandardInfo& standardInfo() const { return mStandardInfo; }
    static KoCvViewCommonCmd* timerCmd() { return mpTimerCmd; }

    std::uint32_t stateFlags() const { return mState; }
    void setStateFlag(std::uint32_t mask) { mState |= mask; }
    void clearStateFlag(std::uint32_t mask) { mState &= ~mask; }
    bool isDiscarded() const { return (mState & kDiscarded) != 0; }
    bool isAccepted() const { return (mState & kAccepted) != 0; }
    void setIsAccepted(bool accepted);
    bool isSettingAutoScale() const { return (mState & kSettingAutoScale) != 0; }
    bool isViewOptionsPromptActive() const { return (mState & kViewOptionsPromptActive) != 0; }
    bool isUpdating() const { return (mState & kUpdating) != 0; }
    bool isActiveCLdirtiedFromRibbon() const { return (mState & kActiveCLDirtiedFromRibbon) != 0; }
    Bits ribbonAcceptMask() const { return mRibbonAcceptMask; }
    std::uint32_t getSectionType4Ribbon() const { return mSectionType4Ribbon; }
    void resetSectionType4Ribbon() { mSectionType4Ribbon = 0; }
    std::uint32_t getBoundaryType4Ribbon() const { return mBoundaryType4Ribbon; }
    void resetBoundaryType4Ribbon() { mBoundaryType4Ribbon = 0xFFFFFFFF; }

    // Set-up of the command bodies.
    bool initStandardSettings();
    // The database's server drawing exists (made and opened when create is
    // set) with a server document.
    bool validateBdrDocument(KoDbDatabase* database, bool create);
    // The parent's description, read once.
    bool initParentViewRepInfo(const KoDbObjectId& parentViewRepId);
    // The variable shows the editor's source kind until the command ends (or
    // restoreViewEditorSysVar), so the ribbon offers its contextual tab.
    void initViewEditorSysVar(KoCvSessionDocIntVar* variable);
    void restoreViewEditorSysVar() { mViewEditorVarRestorer.restore(); }
    // The extents of the chosen model-space solids (the origin for an empty
    // model space) and of all of them; whether the first could be read.
    bool initSolidExtents(bool partial, const KoDbObjectIdArray& bodyIds);
    bool initMerrowSolidExtents();
    bool initModelSpaceCamera();
    bool initMerrowCamera();
    // Looks at the solids' centre along +y, z up.
    void syncMerrowCamera();
    // Proposes the scale at which a new base view fits its layout, and with
    // apply sets it; false only when the command holds no new base view.
    bool autoScaleToLayout(bool apply);
    // The drawing scale nearest the value, else the value itself.
    void autoSetScale(double scale);
    // Repaints the current document now.
    static void flushGraphics();

    // The options prompt and its sub-prompts (each answers a prompt status).
    Vorn::PromptStatus onViewOptionsCmd(bool creating, bool withMouse);
    Vorn::PromptStatus onBoundaryCmd();
    Vorn::PromptStatus onRepresentationCmd();
    Vorn::PromptStatus onOrientationCmd();
    Vorn::PromptStatus onHiddenLinesCmd();
    Vorn::PromptStatus onScaleCmd();
    Vorn::PromptStatus onVisibilityCmd();
    Vorn::PromptStatus onCutOption();
    Vorn::PromptStatus onDepthCmd();
    Vorn::PromptStatus onProjectionCmd();
    Vorn::PromptStatus onModelEdgeCmd();
    Vorn::PromptStatus onAnnotationCmd();
    Vorn::PromptStatus onHatchingOption();
    Vorn::PromptStatus onCustomOrientCmd();
    Vorn::PromptStatus onCustomUpVectorCmd(const KoGeVector3d& viewDirection,
                                           const KoGeVector3d& defaultUpVector);
    Vorn::PromptStatus onVisibilityOption(VisibilityFlag flag);
    Vorn::PromptStatus onDesignViewOption();
    Vorn::PromptStatus onPositionalReprOption();
    Vorn::PromptStatus onLODOption();
    Vorn::PromptStatus onWeldmentOption();
    Vorn::PromptStatus onMemberOption();
    Vorn::PromptStatus onSheetOption();
    Vorn::PromptStatus onPresentationOption();
    Vorn::PromptStatus onIdentifierOption();
    Vorn::PromptStatus onShowLabelOption();
    Vorn::PromptStatus onTemplateOption();
    Vorn::PromptStatus onLabelOption();
    // A name of the list, typed (the list keyword prints them, the accept
    // keyword accepts); index -1 when none was chosen.
    Vorn::PromptStatus onStringOption(const KoString& prompt, const Names& names, int& index,
                                      Bits mask, const unsigned* notFoundFormat);
    // For the parent-view prompt.
    Vorn::PromptStatus onSectionTypeOption(std::uint32_t& sectionType);
    Vorn::PromptStatus onBoundary4RCmd(std::uint32_t& boundaryType);
    // The control allows a representation choice (message 314 when not).
    bool isRepresentationEnabled(ControlType control);
    // One keyword read while the prompt waits: the extra state bits set and
    // the mask added to the ribbon-accept mask, both put back afterwards.
    Vorn::PromptStatus getKeyword(const KoString& prompt, wchar_t* buffer, std::size_t size,
                                  std::uint32_t extraState, Bits mask);
    // A ribbon change of these bits ends the waiting prompt.
    bool ribbonDirtiesActiveCL(Bits changed);
    // Window-message filters while prompts wait.
    static bool ribbonFocusHandler(MSG* message);
    static bool staticMouseHandler(MSG* message);

    // The bodies of a model-space view and, for a new view, its layout.
    // Partial and the ids come in as the view has them and go out as
    // chosen (no ids: all bodies).
    Vorn::PromptStatus selectMSModels(bool newView, bool& partial, KoDbObjectIdArray& bodyIds);
    // The keyword callback of the body prompt, for the command in mpSSGetCbkCmd.
    static KoRbValue* staticSelectMSModelsGetKwordCallback(const wchar_t* typed);
    KoRbValue* selectMSModelsGetKwordCallback(const wchar_t* typed);
    // 0 none, 1 "Entire", 2 "LAYout": the keyword that ended the body prompt.
    std::int32_t msModelSelectionKeyword() const { return mMSModelSelKwordCode; }
    // An existing layout or a new one, made current in paper space when
    // activate is set; the bodies given are highlighted while it asks.
    Vorn::PromptStatus selectLayout(KoString& layoutName, KoDbObjectId& layoutId, bool activate,
                                    const KoDbObjectIdArray* highlighted);
    Vorn::PromptStatus selectNewLayout(KoCvLayoutHelper& helper, bool activate);
    // The resource string as a format of the one text.
    static void getFormatedMessageStr(KoString& text, unsigned id, const KoString& argument);
    static bool isValidExtents(const KoDbExtents& extents);
    // Shows the extents in the Model layout, factor times smaller than 1.1
    // times their size.
    void zoomTo(const KoDbExtents& extents, double factor);

protected:
    KoCvViewCommonCmd();

    void setViewRep(std::unique_ptr<KoCvViewRep> viewRep);
    void setPlaceJig(std::unique_ptr<KoCvViewPlaceJig> placeJig);
    // A place jig of the mode, owned by this command.
    KoCvViewPlaceJig* createPlaceJig(unsigned mode);
    // Whether the drawable is among the transients under the pick box at the
    // point; the pick comes with the mouse handling, until then none is.
    bool isTransientSelected(const KoGePoint3d& screenPoint, const KoGiDrawable* drawable);

private:
    class PromptScope;
    // A keyword of a prompt whose keywords are compared exactly, and the
    // value it chooses.
    struct ExactChoice {
        const wchar_t* keyword;
        int value;
    };
    // A keyword of a prompt of sub-prompts, the control that must allow it
    // (-1: none) and the sub-prompt it runs.
    using Option = Vorn::PromptStatus (KoCvViewCommonCmd::*)();
    struct MenuItem {
        const wchar_t* keyword;
        int control;
        Option option;
    };

    // The waiting frame of a keyword prompt: the list installed, then one
    // keyword read; cancel when the list cannot be installed.
    Vorn::PromptStatus waitKeyword(unsigned keywords, const KoString& prompt, std::wstring& keyword,
                                   Bits mask, std::uint32_t extraState = 0, bool withMouse = false);
    // The accept keyword of a sub-prompt: onAcceptCmd with the prompt's
    // flag; true when the prompt is to end.
    bool acceptEnds(bool& keepPrompting);
    // Reads one keyword in the waiting frame with the filters given.
    Vorn::PromptStatus readKeyword(const KoString& prompt, wchar_t* buffer, std::size_t size,
                                   std::uint32_t extraState, Bits mask, bool withMouse);
    // A yes/no prompt: the property read and written through the editor.
    Vorn::PromptStatus onYesNoOption(unsigned format, bool current, Bits mask,
                                     bool (KoCvViewCommonCmd::*write)(bool));
    // A list of names from the editor, one chosen by onStringOption.
    Vorn::PromptStatus onNamesOption(bool (KoCvViewEditor::*available)(Names&) const,
                                     KoString (KoCvViewEditor::*current)(), unsigned format,
                                     Bits mask, bool (KoCvViewEditor::*choose)(const KoString&));
    // A prompt of exact keywords that each choose a value (set), "eXit"
    // answering none and the accept keyword accepting.
    Vorn::PromptStatus onExactChoice(unsigned keywords, const KoString& prompt, Bits mask,
                                     std::span<const ExactChoice> choices,
                                     const std::function<void(int)>& set);
    // A prompt of sub-prompts: Enter, "eXit" and the accept keyword end it
    // with normal; after a sub-prompt the ribbon's acceptance ends it with
    // normal and a status other than normal or none is its answer.
    Vorn::PromptStatus onMenu(unsigned keywords, const KoString& prompt, Bits mask,
                              std::span<const MenuItem> items);
    bool setCutOption(bool on);
    bool setShowLabelOption(bool on) { return setShowViewLabel(on); }
    bool setHatchingOption(bool on) { return setShowHatch(on); }
    // Puts the text on the document's command line as the ribbon's buttons do.
    void sendToCommandLine(const wchar_t* text);

    std::unique_ptr<KoCvViewRep> mViewRep;
    std::unique_ptr<KoDbViewRepInfo> mParentViewRepInfo;
    // Before the jig, so the jig never outlives what it asks.
    KoCvViewCommonCmdJigOwner mJigOwner{*this};
    std::unique_ptr<KoCvViewPlaceJig> mPlaceJig;
    std::uint32_t mState = 0;
    Bits mRibbonAcceptMask = 0;
    std::uint32_t mSectionType4Ribbon = 0;
    std::uint32_t mBoundaryType4Ribbon = 0xFFFFFFFF;
    KoDbExtents mSolidExtents;
    KoDbExtents mAllSolidsExtents;
    KoDbViewRepCamera mMsCurrentCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    KoDbViewRepStandardInfo mStandardInfo;
    KoString mMSModelSelKwords;
    std::int32_t mMSModelSelKwordCode = 0;
    // A copy starts disarmed: only the command that set the variable puts it back.
    KoCvSessionDocIntVarRestorer mViewEditorVarRestorer;
};
