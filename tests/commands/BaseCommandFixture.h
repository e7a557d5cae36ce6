#pragma once
// The base view command on a document of its own, with the holder of a new
// base view when a test asks for one.

#include "CommandFixture.h"
#include "commands/KoCvViewBaseCmd.h"
#include "commands/KoCvViewSourceChoice.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbLayoutManager.h"
#include "win/Utf16.h"

class TestBaseCommand : public KoCvViewBaseCmd {
public:
    using KoCvViewCommonCmd::setPlaceJig;
    using KoCvViewCommonCmd::setViewRep;
    using KoCvViewEditorImpl::isSelectingBodies;

    // The holder of a new base view, its description of the document's drawing.
    KoDbViewRepInfo* makeViewRep() {
        setViewRep(std::make_unique<KoCvViewRep>(KoCvViewRep::kBase, KoDbObjectId::kNull));
        KoDbViewRepInfo* info = viewRep()->viewRequestContext()->viewRepInfo();
        info->setDatabase(workingDatabase());
        return info;
    }
};

class BaseCommandTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        base = std::make_unique<TestBaseCommand>();
    }
    void TearDown() override {
        base.reset();
        CommandTest::TearDown();
    }
    static void setVariable(const wchar_t* name, std::int16_t value) {
        const KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(name, &record), 5100);
    }
    // Where a choice starts: a layout's paper space, the Model tab, or a
    // model-space viewport of a layout.
    enum class Space { paper, modelTab, layoutViewport };
    static void enterSpace(Space space) {
        ASSERT_EQ(
            kodbLayoutManager()->setCurrentLayout(space == Space::modelTab ? L"Model" : L"Layout1"),
            Vorn::eOk);
        if (space == Space::layoutViewport)
            setVariable(L"CVPORT", 3);
    }

    std::unique_ptr<TestBaseCommand> base;
};
