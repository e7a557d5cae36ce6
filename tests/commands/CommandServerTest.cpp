// A view command against the stand-in server: it becomes its document's view
// editor for an example model, proposes the model's automatic scale, and its
// options prompt changes the view's properties without a server call.

#include "CommandFixture.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "modelserver/testing.h"
#include "server/AppMgrServerFixture.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvErrorList.h"
#include "win/Utf16.h"

#include <filesystem>

namespace {

class CommandOnServer : public AppMgrServerTest, protected CommandParts {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        mDocument = koDocManagerPtr()->openDocument(
            win::fromUtf8((mInstall / "command.dwg").string()).c_str());
        ASSERT_NE(manager().bdrWrapper(mDocument->database(), true, true)->drawingDocumentId(), 0u);
        startCommand();
        info = command->makeViewRep(KoCvViewRep::kBase);
        const std::filesystem::path model =
            std::filesystem::canonical(std::filesystem::path(__FILE__).parent_path() /
                                       "../../examples/models/assembly.kmodel");
        info->setFullFileName(KoString(win::fromUtf8(model.string())));
        info->setLayoutId(kodbLayoutManager()->findLayoutNamed(L"Layout1", mDocument->database()));
        info->setScale(1.0);
    }
    void TearDown() override {
        stopCommand();
        AppMgrServerTest::TearDown();
    }

    KoApDocument* mDocument = nullptr;
    KoDbViewRepInfo* info = nullptr;
};

TEST_F(CommandOnServer, BecomesTheViewEditorProposesItsScaleAndPromptsWithoutTheServer) {
    KoCvDocInfo* docInfo = nullptr;
    ASSERT_EQ(command->setAsViewEditor(docInfo, info, nullptr), KoCv::eOk);
    EXPECT_EQ(docInfo->viewEditor(), command.get());
    EXPECT_TRUE(command->isAssembly());

    // An assembly 40 by 20 by 10 cm, seen from the front on A4 less margins.
    auto jig = std::make_unique<TestPlaceJig>();
    jig->hasExtents = true;
    jig->extentsMax = KoGePoint3d(40, 20, 10);
    command->setPlaceJig(std::move(jig));
    EXPECT_TRUE(command->autoScaleToLayout(true));
    EXPECT_LT(info->scale(), 1.0);
    EXPECT_FALSE(info->scaleId().isNull()) << "a scale of the drawing's list";

    const std::size_t calls = kotest::serverCallLog().size();
    answers({L"REPRESENTATION", L"Design", L"exploded", L"eXit", L"ORIENTATION", L"Right",
             L"HIDDEN", L"Shaded", L"SCALE", L"1:2", L"EXIT"});
    EXPECT_EQ(command->onViewOptionsCmd(true, true), Vorn::eNormal);
    EXPECT_EQ(info->designView(), L"Exploded");
    EXPECT_EQ(command->orientation(), KoDbViewRep::ViewOrientType(2));
    EXPECT_EQ(command->viewStyleType(false), KoDbViewProp::ViewStyleType(3));
    EXPECT_EQ(info->scale(), 0.5);
    EXPECT_TRUE(kotest::pendingAnswers().empty());
    EXPECT_EQ(kotest::serverCallLog().size(), calls) << "an options round asks the server nothing";

    // The request layer refuses the run until its registry exists: the
    // failure is recorded and the view stays dirty.
    KoCv::errorStack().clear();
    const auto dirty = command->dirtyFlags();
    EXPECT_FALSE(command->processRequests());
    EXPECT_EQ(command->dirtyFlags(), dirty);
    ASSERT_EQ(KoCv::errorStack().records().size(), 1u);
    EXPECT_EQ(KoCv::errorStack().records()[0].line, 283);
}

} // namespace
