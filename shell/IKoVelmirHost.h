#pragma once
// Callback interface that another module implements and registers through
// KoCorvaneUtil::setKoVelmirHost. The slot order is the contract with that
// module: never reorder or insert.

#include <cstdint>

#include "shell/KoCvDocViewData.h"

class KoApDocument;
class KoCvViewEditor;
class KoCvViewSourceChoice;
class KoDbViewRepInfo;
class CWnd;

class IKoVelmirHost {
public:
    // Begin of long work; a preview passes the view info it creates.
    virtual void beginLongOperation(const KoDbViewRepInfo* previewInfo = nullptr) = 0;
    virtual void sourceDocumentQueried() = 0;
    virtual void endLongOperation() = 0;
    // True when a file was chosen; the path and source kind are then filled in.
    virtual bool selectSourceFile(KoCvViewSourceChoice& choice) = 0;
    virtual std::int32_t registerDocViewData(KoCvDocViewData& data) = 0;
    virtual std::int32_t unregisterDocViewData(KoCvDocViewData& data) = 0;
    virtual void sketchModeExited(KoApDocument* document) = 0;
    virtual void sketchModeEntered(KoApDocument* document) = 0;
    virtual void refreshViewStates() = 0;
    virtual void viewStatesScanned(bool anyViewOutOfDate, bool glyphShown) = 0;
    // Answers the mask of editor properties the dialog changed (0: none).
    virtual std::uint64_t showViewOptionsDialog(KoCvViewEditor* editor) = 0;
    virtual bool isRibbonWindow(CWnd* window) = 0;
    virtual void currentViewChanged() = 0;
    virtual void discardingSketchChanges() = 0;
    virtual void briskenServerConnected() = 0;
    virtual void runViewStd() = 0;
    virtual void runViewSetProj() = 0;

protected:
    ~IKoVelmirHost() = default;
};
