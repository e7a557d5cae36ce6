#pragma once
// What the place jig asks of the command that owns it. The command lives
// above the editor, so the jig reaches it through this interface.

class KoCvViewEditorImpl;
class KoDbViewRepInfo;

class IKoCvViewPlaceJigOwner {
public:
    virtual ~IKoCvViewPlaceJigOwner() = default;
    // The editor the jig's base draws for (its document and viewports).
    virtual KoCvViewEditorImpl* viewEditor() = 0;
    // The settings of the view being placed; null when there are none.
    virtual KoDbViewRepInfo* viewRepInfo() = 0;
    // The parent's settings when a view is placed beside one; else null.
    virtual KoDbViewRepInfo* baseViewInfo() = 0;
    // 1 when the drawing standard asks for image previews, else frames.
    virtual int previewDisplayType() = 0;
    virtual void flushGraphics() = 0;
};
