#pragma once
// A view command of the test's own on the current document of the stand-in
// host, with the module's resource library as a numbered table (prompts and
// messages read "[id]" or "[id:...]", keyword lists stay as they are), and
// the command's view holder made for its action.

#include "commands/KoCvViewCommonCmd.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdPromptTesting.h"
#include "kodb/KoDbDatabase.h"
#include "kout/testing.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "requests/KoCvViewRequestContext.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoVelmirZmxApp.h"
#include "support/ModuleResources.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class TestCommand : public KoCvViewCommonCmd {
public:
    Vorn::PromptStatus execute() override { return Vorn::eNone; }
    KoCvViewRep::CreateActionType createActionType() override { return action; }
    Mode mode() override { return editing ? kEditing : kCreating; }
    // As the creation commands: a ribbon change that ended the prompt is done with.
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override {
        ++accepts;
        if (isActiveCLdirtiedFromRibbon())
            clearStateFlag(kAccepted | kActiveCLDirtiedFromRibbon);
        return KoCvViewCommonCmd::onAcceptCmd(keepPrompting);
    }
    void showProcessRequestMsg() override { ++requestMessages; }

    using KoCvViewCommonCmd::createPlaceJig;
    using KoCvViewCommonCmd::setPlaceJig;
    using KoCvViewCommonCmd::setViewRep;
    using KoCvViewEditorImpl::setSourceDocInfoQuery;

    // The holder of the action, its description of this document's drawing.
    KoDbViewRepInfo* makeViewRep(KoCvViewRep::CreateActionType holder,
                                 const KoDbObjectId& viewRepId = KoDbObjectId::kNull) {
        setViewRep(std::make_unique<KoCvViewRep>(holder, viewRepId));
        KoDbViewRepInfo* info = viewRep()->viewRequestContext()
                                    ? viewRep()->viewRequestContext()->viewRepInfo()
                                    : nullptr;
        if (info) {
            info->setDatabase(workingDatabase());
            info->setSourceType(KoDbViewRep::kFile);
        }
        setActiveViewRepInfo(info);
        return info;
    }

    KoCvViewRep::CreateActionType action = KoCvViewRep::kBase;
    bool editing = false;
    int accepts = 0;
    int requestMessages = 0;
    std::vector<Bits> notified;

protected:
    // As the creation commands: a ribbon change that meets the waiting
    // prompt's mask ends the prompt.
    void notifyPropertyChanged(Bits bits) override {
        notified.push_back(bits);
        if (isGettingInput() && ribbonDirtiesActiveCL(bits)) {
            setStateFlag(kAccepted | kActiveCLDirtiedFromRibbon);
            koDocManagerPtr()->sendStringToExecute(document(), mskAcceptCR, false, true, false);
        }
    }
};

// A place jig of the test's own: a section line of some points, and the
// model's extents its preview helper knows.
class TestPlaceJig : public KoCvViewPlaceJig {
public:
    int runMove() override {
        ++moves;
        return moveResult;
    }
    int sectionLinePointCount() const override { return sectionPoints; }
    bool previewModelExtents(KoGePoint3d& minimum, KoGePoint3d& maximum) override {
        minimum = extentsMin;
        maximum = extentsMax;
        return hasExtents;
    }
    int moves = 0;
    int moveResult = 0;
    int sectionPoints = 0;
    bool hasExtents = false;
    KoGePoint3d extentsMin;
    KoGePoint3d extentsMax;
};

// The parts every command test has: the resources and a command.
class CommandParts {
protected:
    void startCommand() {
        KoCvAnnotationMonitorToggle::reset();
        mResources = std::make_unique<kotest::ModuleResources>();
        ASSERT_TRUE(mResources->attached());
        command = std::make_unique<TestCommand>();
    }
    void stopCommand() {
        command.reset();
        mResources.reset();
        KoCvAnnotationMonitorToggle::reset();
    }

    // The numbered table's text of a resource: "[id]", keyword lists as they are.
    static std::wstring text(unsigned id) { return KoCorvaneUtil::loadResourceString(id).str(); }
    // The resource numbers of the prompts so far, in order.
    static std::vector<unsigned> promptIds() {
        std::vector<unsigned> ids;
        for (const kotest::PromptRecord& record : kotest::prompts())
            ids.push_back(record.resourceId);
        return ids;
    }
    // The resource numbers of the printed messages, in order.
    static std::vector<unsigned> messageIds() {
        std::vector<unsigned> ids;
        for (const kotest::PrintedMessage& message : kotest::printedMessages())
            ids.push_back(message.resourceId);
        return ids;
    }
    static void answers(std::initializer_list<const wchar_t*> typed) {
        for (const wchar_t* text : typed)
            kotest::answer(text);
    }

    std::unique_ptr<TestCommand> command;

private:
    std::unique_ptr<kotest::ModuleResources> mResources;
};

// Commands on a document of their own, without a model server.
class CommandTest : public PlatformTest, protected CommandParts {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mDocument = koDocManagerPtr()->openDocument(L"commands.dwg");
        startCommand();
    }
    void TearDown() override {
        stopCommand();
        PlatformTest::TearDown();
    }

    KoApDocument* mDocument = nullptr;
};
