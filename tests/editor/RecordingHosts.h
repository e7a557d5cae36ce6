/*
 * Records host and service callbacks as short texts in a log that the test owns and passes in. One
 * log can be given to both recorders, so the order of calls across the two hosts can be compared
 * as one list. The log is held by reference and must outlive them. A test sets the public fields
 * beforehand to choose the answers.
 */
#pragma once
// The other module's host callbacks and the cloud-model service host as
// recorders of the calls the view commands make of them, in one log.

#include "platform/velmirobj/NullServiceHost.h"
#include "support/NullVelmirHost.h"
#include "win/Window.h"

#include <functional>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

class RecordingVelmirHost : public NullVelmirHost {
public:
    explicit RecordingVelmirHost(CallLog& log) : mLog(log) {}
    void beginLongOperation(const KoDbViewRepInfo*) override { mLog.push_back("host begin"); }
    void sourceDocumentQueried() override { mLog.push_back("host queried"); }
    void endLongOperation() override { mLog.push_back("host end"); }
    bool isRibbonWindow(CWnd* window) override {
        return window != nullptr && window->GetSafeHwnd() == ribbonWindow;
    }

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
        // An empty sourceScale leaves the caller's text as it was.
        if (!sourceScale.isEmpty())
            scale = sourceScale;
        return sourceScaleStatus;
    }

    KoString sourceScale;
    int sourceScaleStatus = 0;

private:
    CallLog& mLog;
};
