#pragma once
// The module-registered host callback interface as a test holds it: it
// counts the begins and ends of long work and answers everything else with
// nothing. Registered while the object lives.

#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"

namespace kotest {

class LongWorkHost final : public IKoVelmirHost {
public:
    LongWorkHost() { KoCorvaneUtil::setKoVelmirHost(this); }
    ~LongWorkHost() { KoCorvaneUtil::setKoVelmirHost(nullptr); }
    LongWorkHost(const LongWorkHost&) = delete;
    LongWorkHost& operator=(const LongWorkHost&) = delete;

    int begins = 0;
    int ends = 0;

    void beginLongOperation(const KoDbViewRepInfo*) override { ++begins; }
    void sourceDocumentQueried() override {}
    void endLongOperation() override { ++ends; }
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
};

} // namespace kotest
