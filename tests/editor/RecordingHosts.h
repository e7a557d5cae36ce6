#pragma once
// The other module's host callbacks and the cloud-model service host as
// recorders of the calls the view commands make of them, in one log.

#include "platform/velmirobj/NullServiceHost.h"
#include "shell/IKoVelmirHost.h"
#include "win/Window.h"

#include <functional>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

class RecordingVelmirHost : public IKoVelmirHost {
public:
    explicit RecordingVelmirHost(CallLog& log) : mLog(log) {}
    void beginLongOperation(const KoDbViewRepInfo*) override { mLog.push_back("host begin"); }
    void sourceDocumentQueried() override { mLog.push_back("host queried"); }
    void endLongOperation() override { mLog.push_back("host end"); }
    bool selectSourceFile(KoCvViewSourceChoice&) override { return false; }
    std::int32_t registerDocViewData(KoCvDocViewData&) override { return 0; }
    std::int32_t unregisterDocViewData(KoCvDocViewData&) override { return 0; }
    void sketchModeExited(KoApDocument*) override {}
    void sketchModeEntered(KoApDocument*) override {}
    void refreshViewStates() override {}
    void viewStatesScanned(bool, bool) override {}
    std::uint64_t showViewOptionsDialog(KoCvViewEditor*) override { return 0; }
    bool isRibbonWindow(CWnd* window) override {
        return window != nullptr && window->GetSafeHwnd() == ribbonWindow;
    }
    void currentViewChanged() override {}
    void discardingSketchChanges() override {}
    void briskenServerConnected() override {}
    void runViewStd() override {}
    void runViewSetProj() override {}

    HWND ribbonWindow = nullptr;

private:
    CallLog& mLog;
};

class RecordingServiceHost : public NullServiceHost {
public:
    explicit RecordingServiceHost(CallLog& log) : mLog(log) {}
    void beginLongWork() override { mLog.push_back("service begin"); }
    void endLongWork() override { mLog.push_back("service end"); }
    int getSourceScale(const KoString& key, KoString& scale) override {
        mLog.push_back("scale of " + key.toUtf8());
        if (!sourceScale.isEmpty())
            scale = sourceScale;
        return sourceScaleStatus;
    }

    KoString sourceScale;
    int sourceScaleStatus = 0;

private:
    CallLog& mLog;
};
