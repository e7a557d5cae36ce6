/*
 * Gives test hosts a do-nothing base, so that a derived class such as LongWorkHost overrides just
 * the callbacks it watches.
 */
#pragma once
// A host callback interface that answers every operation with nothing; a test
// overrides what it needs.

#include "shell/IKoVelmirHost.h"

class NullVelmirHost : public IKoVelmirHost {
public:
    void beginLongOperation(const KoDbViewRepInfo*) override {}
    void sourceDocumentQueried() override {}
    void endLongOperation() override {}
    // False with the choice left untouched: no source file was picked.
    bool selectSourceFile(KoCvViewSourceChoice&) override { return false; }
    std::int32_t registerDocViewData(KoCvDocViewData&) override { return 0; }
    std::int32_t unregisterDocViewData(KoCvDocViewData&) override { return 0; }
    void sketchModeExited(KoApDocument*) override {}
    void sketchModeEntered(KoApDocument*) override {}
    void refreshViewStates() override {}
    void viewStatesScanned(bool, bool) override {}
    std::uint64_t showViewOptionsDialog(KoCvViewEditor*) override { return 0; }
    bool isRibbonWindow(CWnd*) override { return false; }
    void currentViewChanged() override {}
    void discardingSketchChanges() override {}
    void briskenServerConnected() override {}
    void runViewStd() override {}
    void runViewSetProj() override {}

protected:
    // Protected, so a plain NullVelmirHost cannot be declared, nor a derived host deleted through
    // a pointer to this class.
    ~NullVelmirHost() = default;
};
