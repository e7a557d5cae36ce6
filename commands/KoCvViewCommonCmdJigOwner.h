/*
 * Lets the place jig work against an interface instead of the command's class. The object is bound
 * to one command for life and adds nothing but the forwarding, so a new question from the jig
 * needs an entry in the interface, an override here and an answer in the command.
 */
#pragma once
// The command as its place jig sees it: the jig's questions answered by the
// command that owns the jig.

#include "editor/IKoCvViewPlaceJigOwner.h"

// A forward declaration is enough for a reference member, so including this header does not pull
// in the command's own header.
class KoCvViewCommonCmd;

class KoCvViewCommonCmdJigOwner final : public IKoCvViewPlaceJigOwner {
public:
    explicit KoCvViewCommonCmdJigOwner(KoCvViewCommonCmd& command) : mCommand(command) {}
    KoCvViewCommonCmdJigOwner(const KoCvViewCommonCmdJigOwner&) = delete;
    KoCvViewCommonCmdJigOwner& operator=(const KoCvViewCommonCmdJigOwner&) = delete;

    KoCvViewEditorImpl* viewEditor() override;
    KoDbViewRepInfo* viewRepInfo() override;
    const KoDbViewRepInfo* baseViewInfo() override;
    KoDbViewRepInfo* parentViewRepInfo() override;
    int previewDisplayType() override;
    void flushGraphics() override;

    std::uint32_t stateFlags() override;
    void setStateFlags(std::uint32_t mask, bool on) override;
    MessageFilter ribbonFocusHandler() override;
    void restoreViewEditorSysVar() override;

    Vorn::PromptStatus onSelectionCmd(bool creating) override;
    Vorn::PromptStatus onRepresentationCmd() override;
    Vorn::PromptStatus onOrientationCmd() override;
    Vorn::PromptStatus onHiddenLinesCmd() override;
    Vorn::PromptStatus onScaleCmd() override;
    Vorn::PromptStatus onVisibilityCmd() override;
    Vorn::PromptStatus onViewOptionsCmd(bool creating, bool withMouse) override;
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override;

    bool initSolidExtents(bool partial, const KoDbObjectIdArray& bodyIds) override;
    bool initMerrowSolidExtents() override;
    void cutBodyPrepared(KoDbObjectId& viewRepId) override;
    void syncMerrowCamera() override;
    const KoDbExtents& solidExtents() override;
    const KoDbViewRepCamera& msCurrentCamera() override;

private:
    // Not owned: the command must outlive this object, because each call through a dead reference
    // would be undefined.
    KoCvViewCommonCmd& mCommand;
};
