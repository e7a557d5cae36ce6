#pragma once
// What the place jig asks of the command that owns it. The command lives
// above the editor, so the jig reaches it through this interface.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

#include <cstdint>

class KoCvViewEditorImpl;
class KoDbExtents;
class KoDbViewRepInfo;
class KoDbViewRepCamera;
struct MSG;

class IKoCvViewPlaceJigOwner {
public:
    using MessageFilter = bool (*)(MSG*);
    // The bits of the command's state word the jig reads or sets.
    enum StateBit : std::uint32_t { kAccepted = 2, kUpdating = 16, kGettingInput = 32 };
    // The keyword with which the ribbon accepts the view and ends a prompt.
    static constexpr const wchar_t* kAcceptKeyword = L"ACCEPT";

    virtual ~IKoCvViewPlaceJigOwner() = default;
    // The editor the jig's base draws for (its document and viewports).
    virtual KoCvViewEditorImpl* viewEditor() = 0;
    // The settings of the view being placed; null when there are none.
    virtual KoDbViewRepInfo* viewRepInfo() = 0;
    // The parent's settings as the editor shows them when a view is placed
    // beside one; else null.
    virtual const KoDbViewRepInfo* baseViewInfo() = 0;
    // The parent's description the command read; null for a base view.
    virtual KoDbViewRepInfo* parentViewRepInfo() = 0;
    // 1 when the drawing standard asks for image previews, else frames.
    virtual int previewDisplayType() = 0;
    virtual void flushGraphics() = 0;

    // The command's state word.
    virtual std::uint32_t stateFlags() = 0;
    virtual void setStateFlags(std::uint32_t mask, bool on) = 0;
    // The window-message filter that keeps keys on the command line while a
    // prompt of the jig waits.
    virtual MessageFilter ribbonFocusHandler() = 0;
    virtual void restoreViewEditorSysVar() = 0;

    // The options the jig's prompts offer.
    virtual Vorn::PromptStatus onSelectionCmd(bool creating) = 0;
    virtual Vorn::PromptStatus onRepresentationCmd() = 0;
    virtual Vorn::PromptStatus onOrientationCmd() = 0;
    virtual Vorn::PromptStatus onHiddenLinesCmd() = 0;
    virtual Vorn::PromptStatus onScaleCmd() = 0;
    virtual Vorn::PromptStatus onVisibilityCmd() = 0;
    virtual Vorn::PromptStatus onViewOptionsCmd(bool creating, bool withMouse) = 0;
    virtual Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) = 0;

    // The model's solids, for the size and image of a preview.
    virtual bool initSolidExtents(bool partial, const KoDbObjectIdArray& bodyIds) = 0;
    virtual bool initMerrowSolidExtents() = 0;
    virtual void cutBodyPrepared(KoDbObjectId& viewRepId) = 0;
    virtual void syncMerrowCamera() = 0;
    virtual const KoDbExtents& solidExtents() = 0;
    virtual const KoDbViewRepCamera& msCurrentCamera() = 0;
};
