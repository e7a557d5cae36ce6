// A new base view takes its source, the active layout and the defaults of
// the model's kind, asked of the stand-in server, and its command becomes
// the document's view editor.

#include "BaseCommandFixture.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayoutManager.h"
#include "server/AppMgrServerFixture.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <fstream>
#include <iterator>

namespace {

// Checks what initViewInfoFromSource writes into a fresh view info and when it refuses. SetUp
// connects to the server, opens a drawing and requires a nonzero document id for it, and only then
// starts the command and builds the command object that both tests call; TearDown undoes this
// backwards. One test walks a table of source kinds, writing a model file where the kind is a
// file, and reads the info back. The other withholds first the holder and then the working
// database.
class SourceDefaults : public AppMgrServerTest, protected CommandParts {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        mDocument = koDocManagerPtr()->openDocument(
            win::fromUtf8((mInstall / "defaults.dwg").string()).c_str());
        ASSERT_NE(manager().bdrWrapper(mDocument->database(), true, true)->drawingDocumentId(), 0u);
        startCommand();
        base = std::make_unique<TestBaseCommand>();
    }
    void TearDown() override {
        // Released by hand because the member would otherwise live until the fixture is destroyed,
        // after the command and the server are gone.
        base.reset();
        stopCommand();
        AppMgrServerTest::TearDown();
    }

    // A model file of the statements and bodies of the example block.
    KoString modelFile(const std::string& name, const std::string& statements, int bodies) const {
        std::ifstream example(std::filesystem::path(__FILE__).parent_path() /
                              "../../examples/models/block.kmodel");
        const std::string text((std::istreambuf_iterator<char>(example)), {});
        // Takes everything from the first body to the end of the example. If the example cannot be
        // read, find gives npos and substr throws, so the test fails here.
        const std::string body = text.substr(text.find("body 1"));
        std::string file = "komodel 1\n" + statements;
        // Each copy gets its own number: the old "body 1" is cut off up to its line break, so two
        // bodies give "body 1" and "body 2" with the same content.
        for (int i = 1; i <= bodies; ++i)
            file += "body " + std::to_string(i) + body.substr(body.find('\n'));
        const std::filesystem::path path = mInstall / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path) << file;
        return KoString(win::fromUtf8(path.string()));
    }

    KoApDocument* mDocument = nullptr;
    std::unique_ptr<TestBaseCommand> base;
};

TEST_F(SourceDefaults, EachKindOfModelGetsItsStyleAndVisibility) {
    const std::string views = "design-view \"Main\" active\ndesign-view \"Other\"\n";
    struct Case {
        const char* name;
        KoDbViewRep::SourceType kind;
        std::string statements; // of a model file
        int bodies;
        std::wstring designView; // asked for
        int style;
        unsigned visibility;
        int justification;
        // Differs from designView where the name asked for is empty or not in the file: "[508]"
        // falls back to the active "Main".
        std::wstring designViewTaken;
    };
    // The body count alone can change the style: a part has style 2 with one body and 1 with two,
    // while its visibility stays 16.
    const std::vector<Case> cases = {
        {"a part", KoDbViewRep::kFile, "kind part\n" + views, 1, L"Other", 2, 16, 1, L"Other"},
        {"a part of two bodies", KoDbViewRep::kFile, "kind part\n" + views, 2, L"", 1, 16, 1,
         L"Main"},
        {"an assembly", KoDbViewRep::kFile, "kind assembly\n" + views, 1, L"[508]", 1, 0, 1,
         L"Main"},
        {"a presentation", KoDbViewRep::kFile, "kind presentation\n" + views, 1, L"", 1, 32, 1,
         L"Main"},
        {"a weldment", KoDbViewRep::kFile, "kind weldment\n" + views, 1, L"", 2, 0, 1, L"Main"},
        {"model-space bodies", KoDbViewRep::kModelSpace, "", 0, L"", 2, 0, 1, L""},
        {"a Merrow design", KoDbViewRep::kMerrow, "", 0, L"", 2, 32, 0, L""},
    };
    // Advances only for file sources, so each gets a path of its own, model1 to model5.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoDbViewRepInfo* info = base->makeViewRep();
        KoCvViewSourceChoice choice;
        choice.database = mDocument->database();
        choice.sourceKind = c.kind;
        if (c.kind == KoDbViewRep::kFile)
            choice.fileName =
                modelFile("model" + std::to_string(++n) + ".kmodel", c.statements, c.bodies);
        choice.designView = KoString(c.designView);
        // Set for every kind, though only the kMerrow case expects to read it back.
        choice.designKey = KoString(L"Key");
        ASSERT_EQ(base->initViewInfoFromSource(info, choice), Vorn::eNormal);
        EXPECT_EQ(info->sourceType(), c.kind);
        EXPECT_EQ(info->fullFileName(), choice.fileName.str());
        EXPECT_EQ(info->layoutId(), kodbLayoutManager()->findLayoutNamed(L"Layout1"));
        EXPECT_EQ(int(KoCvViewEditorImpl::viewStyleType(*info, false)), c.style);
        EXPECT_EQ(KoCvViewEditorImpl::visibility(*info), c.visibility);
        EXPECT_EQ(int(info->viewJustification()), c.justification);
        EXPECT_EQ(int(info->refDataState()), 2);
        EXPECT_EQ(info->designView(), c.designViewTaken);
        EXPECT_EQ(info->sourceKey().str(), c.kind == KoDbViewRep::kMerrow ? L"Key" : L"");
        EXPECT_EQ(base->activeViewRepInfo(), info) << "the command edits the new view";
    }
}

TEST_F(SourceDefaults, AViewNeedsItsHolderAndAnActiveLayout) {
    KoCvViewSourceChoice choice;
    choice.database = mDocument->database();
    EXPECT_EQ(base->initViewInfoFromSource(nullptr, choice), Vorn::eFailed);
    EXPECT_FALSE(base->applySourceDefaults(choice)) << "no holder";
    KoDbViewRepInfo* info = base->makeViewRep();
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    KoDbDatabase* working = services->workingDatabase();
    // The choice still names the drawing's database, so only the missing working database can
    // cause this failure.
    services->setWorkingDatabase(nullptr);
    EXPECT_EQ(base->initViewInfoFromSource(info, choice), Vorn::eFailed);
    // Restored before the last check; the EXPECT above does not return on failure, so this line is
    // still reached.
    services->setWorkingDatabase(working);
    EXPECT_TRUE(info->layoutId().isNull());
}

} // namespace
