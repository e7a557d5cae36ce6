// An editor becoming its document's view editor against the stand-in server:
// every outcome of the source query with its dialog or message, the editor
// registered whatever the query answered, and the other module's long-work
// bracket around it all.

#include "RecordingHosts.h"
#include "ViewEditorFixture.h"
#include "kocore/KoEdFunctions.h"
#include "modelserver/testing.h"
#include "server/AppMgrServerFixture.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Utf16.h"
#include "wqhostableui/testing.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int kGetViewSourceDocInfo = 30;

// The server's own failure code (facility 4) of a source it cannot describe.
constexpr HRESULT serverCode(std::uint16_t code) {
    // 0x8004 marks a failure of facility 4 and the low 16 bits hold the code: 5001 is 0x1389, so
    // the result is 0x80041389.
    return static_cast<HRESULT>(0x80040000u | code);
}

// One view source and what registering an editor for it must show: the status, the printed message
// ids in order, and whether the dialog comes up.
struct Outcome {
    const char* name;
    std::string model; // the file's statements after its header; empty: no file
    KoString fileName; // used as given when not empty
    std::wstring lod;
    KoDbViewRep::SourceType source;
    int status;
    std::vector<unsigned> messages;
    bool dialog;
};

class ViewEditorActivation : public AppMgrServerTest, protected EditorParts {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        // The server's answers for sources it cannot describe, for the first
        // three descriptions it is asked for.
        std::vector<kotest::ServerReply> replies;
        // Replies are matched by the number of the call, counted from 1, so the first three
        // queries in each test of this fixture get 5001, 5002 and 5003 whatever their source.
        // Later calls are not scripted.
        int call = 0;
        for (std::uint16_t code : {5001, 5002, 5003})
            replies.push_back({kotest::ServerInterface::drawingManager,
                               kGetViewSourceDocInfo,
                               ++call,
                               true,
                               serverCode(code),
                               kotest::ReplyShape::asAnswered,
                               {}});
        kotest::setServerReplies(replies);
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        mDocument = koDocManagerPtr()->openDocument(
            win::fromUtf8((mInstall / "activation.dwg").string()).c_str());
        KoCvBdrWrapper* wrapper = manager().bdrWrapper(mDocument->database(), true, true);
        // Without a server drawing setAsViewEditor stops early with eDocumentUnavailable, so the
        // fixture makes sure of one before any outcome is tested.
        ASSERT_NE(wrapper->drawingDocumentId(), 0u);
        startEditor(mDocument->database());
        KoCorvaneUtil::setKoVelmirHost(&mHost);
    }
    void TearDown() override {
        // The host is a member of this fixture, so the global pointer to it is cleared before the
        // fixture goes.
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        stopEditor();
        AppMgrServerTest::TearDown();
    }

    // A model file of the test's own: the header, the statements, then the
    // example block's body when the statements ask for one.
    KoString modelFile(const std::string& name, const std::string& statements) const {
        std::ifstream example(std::filesystem::path(__FILE__).parent_path() /
                              "../../examples/models/block.kmodel");
        const std::string block((std::istreambuf_iterator<char>(example)), {});
        const std::filesystem::path path = mInstall / name;
        std::string text = statements;
        // The six characters of the mark give way to the example's text from "body 1" on. If the
        // example cannot be read, that text is not found and substr throws.
        if (const std::size_t at = text.find("<body>"); at != std::string::npos)
            text.replace(at, 6, block.substr(block.find("body 1")));
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the server is given the path.
        std::ofstream(path) << text;
        return KoString(win::fromUtf8(path.string()));
    }

    KoApDocument* mDocument = nullptr;
    // Declared before mHost, which is built with a reference to it and is destroyed first.
    CallLog mLog;
    RecordingVelmirHost mHost{mLog};
};

TEST_F(ViewEditorActivation, EveryQueryOutcomeRegistersTheEditor) {
    const std::string part = "komodel 1\nkind part\nlevel-of-detail \"Master\" active\n<body>";
    // The first three rows must stay first: their status comes from the scripted replies, not from
    // their names. The two rows of a missing file differ only in the level of detail, which turns
    // eOpenViewSourceFailed into eDocumentUnavailable.
    const Outcome outcomes[] = {
        // The first three are answered by the server's scripted codes.
        {"unresolved",
         "",
         KoString(L"C:\\models\\lost\\part.kmodel"),
         L"",
         KoDbViewRep::kFile,
         KoCv::eViewSourceUnresolved,
         {},
         true},
        {"family out of date",
         "",
         KoString(L"family.kmodel"),
         L"",
         KoDbViewRep::kFile,
         KoCv::eOutOfDateFactoryWithoutMembers,
         {189},
         false},
        {"owned exclusively",
         "",
         KoString(L"owned.kmodel"),
         L"",
         KoDbViewRep::kFile,
         KoCv::eDocumentExclusivelyOwned,
         {189},
         false},
        {"part", part, {}, L"", KoDbViewRep::kFile, KoCv::eOk, {}, false},
        {"part at its level of detail",
         part,
         {},
         L"Master",
         KoDbViewRep::kFile,
         KoCv::eOk,
         {},
         false},
        {"missing file",
         "",
         KoString(L"/nowhere/gone.kmodel"),
         L"",
         KoDbViewRep::kFile,
         KoCv::eOpenViewSourceFailed,
         {189},
         false},
        // The level of detail of a file the server cannot open names nothing.
        {"missing file at a level of detail",
         "",
         KoString(L"/nowhere/gone.kmodel"),
         L"Master",
         KoDbViewRep::kFile,
         KoCv::eDocumentUnavailable,
         {189},
         false},
        {"empty document",
         "komodel 1\nkind part\n",
         {},
         L"",
         KoDbViewRep::kFile,
         KoCv::eEmptyDocument,
         {502},
         false},
        {"not a model",
         "this is no model\n",
         {},
         L"",
         KoDbViewRep::kFile,
         KoCv::eViewSourceCodeInfoFailed,
         {},
         false},
        {"no file name",
         "",
         KoString(L""),
         L"",
         KoDbViewRep::kFile,
         KoCv::eGeneralError,
         {},
         false},
        {"model space", "", KoString(L""), L"", KoDbViewRep::kModelSpace, KoCv::eOk, {}, false},
        {"cloud design", "", KoString(L"design"), L"", KoDbViewRep::kMerrow, KoCv::eOk, {}, false},
    };
    int number = 0;
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        KoDbViewRepInfo viewInfo;
        viewInfo.setDatabase(mDocument->database());
        viewInfo.setSourceType(outcome.source);
        // A row with model text gets a file of its own, numbered so that no two rows share one;
        // the others use their name as given, even an empty one.
        viewInfo.setFullFileName(
            outcome.model.empty()
                ? outcome.fileName
                : modelFile("model" + std::to_string(++number) + ".kmodel", outcome.model));
        viewInfo.setLOD(KoString(outcome.lod));
        KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(mDocument);
        // Cleared so that the check below proves this row's call did the registering, not an
        // earlier one.
        docInfo->setViewEditor(nullptr);
        kotest::clearPrintedMessages();
        mLog.clear();
        // The dialog log is not cleared between rows, so the row is judged by how much it grows.
        const std::size_t dialogs = kotest::taskDialogLog().size();

        KoCvDocInfo* registeredIn = nullptr;
        EXPECT_EQ(editor->setAsViewEditor(registeredIn, &viewInfo, nullptr), outcome.status);
        // Registered even when the status is a failure: the document ends up with this editor and
        // the given view in every row.
        EXPECT_EQ(registeredIn, docInfo);
        EXPECT_EQ(docInfo->viewEditor(), editor.get());
        EXPECT_EQ(editor->activeViewRepInfo(), &viewInfo);
        // The begin and end calls stay paired for failed queries too, and the query is reported
        // once in between.
        EXPECT_EQ(mLog, (CallLog{"host begin", "host queried", "host end"}));
        std::vector<unsigned> printed;
        for (const kotest::PrintedMessage& message : kotest::printedMessages()) {
            printed.push_back(message.resourceId);
            EXPECT_EQ(message.arguments, std::vector<std::wstring>{viewInfo.fullFileName()});
        }
        EXPECT_EQ(printed, outcome.messages);
        // Must stop here on a mismatch, as the record read below would be missing or belong to an
        // earlier row.
        ASSERT_EQ(kotest::taskDialogLog().size(), dialogs + (outcome.dialog ? 1 : 0));
        if (outcome.dialog) {
            const kotest::TaskDialogRecord shown = kotest::taskDialogLog().back();
            EXPECT_EQ(shown.entry, L"KoCorvane.VIEWBASE.Unresolved");
            // The dialog names the file by its last part, in quotes: C:\models\lost\part.kmodel
            // gives "part.kmodel".
            EXPECT_EQ(shown.keyValues, (std::vector<WqHostTaskDialogKeyValue>{
                                           {L"source name", L"\"part.kmodel\""}}));
        }
        if (outcome.source != KoDbViewRep::kFile) {
            EXPECT_NE(editor->sourceDocInfoQuery()->previewInfoQuery(), nullptr);
        }
    }
    // What the query found of the part stays with the editor until the next query.
    KoDbViewRepInfo partInfo;
    partInfo.setSourceType(KoDbViewRep::kFile);
    partInfo.setFullFileName(modelFile("again.kmodel", part));
    KoCvDocInfo* docInfo = nullptr;
    // The scripted calls are used up by now, so the server reads this part itself, and its level
    // of detail comes back as the active one though none was asked for.
    ASSERT_EQ(editor->setAsViewEditor(docInfo, &partInfo, nullptr), KoCv::eOk);
    EXPECT_TRUE(editor->isPart());
    EXPECT_EQ(editor->sourceDocInfoQuery()->activeLOD(), KoString(L"Master"));
}

TEST_F(ViewEditorActivation, MessagesWaitForTheCommandEcho) {
    KoRbValue off = KoRbValue::ofShort(0);
    // With CMDECHO at 0 no message is printed, yet the status and the dialog are the same as
    // before.
    ASSERT_EQ(koedSetVar(L"CMDECHO", &off), 5100);
    KoDbViewRepInfo viewInfo;
    viewInfo.setSourceType(KoDbViewRep::kFile);
    viewInfo.setFullFileName(KoString(L"family.kmodel")); // the server's first scripted code
    KoCvDocInfo* docInfo = nullptr;
    kotest::clearPrintedMessages();
    EXPECT_EQ(editor->setAsViewEditor(docInfo, &viewInfo, nullptr), KoCv::eViewSourceUnresolved);
    EXPECT_TRUE(kotest::printedMessages().empty());
    // The unresolved source's dialog is no message.
    EXPECT_EQ(kotest::taskDialogLog().size(), 1u);
    // A file name without folders keeps its whole name.
    EXPECT_EQ(kotest::taskDialogLog().back().keyValues.at(0).value, L"\"family.kmodel\"");
}

// Without a server drawing the editor is not registered and 40031 is printed
// whatever "CMDECHO" says, inside the long-work bracket.
class ViewEditorWithoutServer : public ViewEditorTest {};

TEST_F(ViewEditorWithoutServer, NoServerDrawingAnswers48AndRegistersNothing) {
    CallLog log;
    RecordingVelmirHost host(log);
    RecordingServiceHost service(log);
    KoCorvaneUtil::setKoVelmirHost(&host);
    // Both hosts write to one log, which is what lets the order of their calls be checked
    // together.
    kotest::setMerrowServiceHost(&service);
    KoRbValue off = KoRbValue::ofShort(0);
    ASSERT_EQ(koedSetVar(L"CMDECHO", &off), 5100);
    KoDbViewRepInfo viewInfo;
    viewInfo.setFullFileName(KoString(L"block.kmodel"));
    KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(mDocument);
    docInfo->setViewEditor(nullptr);
    kotest::clearPrintedMessages();
    KoCvDocInfo* registeredIn = nullptr;
    EXPECT_EQ(editor->setAsViewEditor(registeredIn, &viewInfo, nullptr),
              KoCv::eDocumentUnavailable);
    EXPECT_EQ(docInfo->viewEditor(), nullptr);
    // The editor keeps the view it was started with, so a refused activation leaves its active
    // view alone.
    EXPECT_EQ(editor->activeViewRepInfo(), &info); // not the given one
    ASSERT_EQ(kotest::printedMessages().size(), 1u);
    EXPECT_EQ(kotest::printedMessages()[0].resourceId, 40031u);
    // The service bracket opens inside the host's but closes after it, and "host queried" is
    // absent because the source query is not reached.
    EXPECT_EQ(log, (CallLog{"host begin", "service begin", "host end", "service end"}));
    // Both hosts are local, so the global pointers are cleared before they go out of scope.
    KoCorvaneUtil::setKoVelmirHost(nullptr);
    kotest::setMerrowServiceHost(nullptr);
}

TEST_F(ViewEditorWithoutServer, WithoutADocumentNothingHappens) {
    koDocManagerPtr()->closeDocument(mDocument);
    TestEditor orphan;
    // A non-null start value, never dereferenced, so that the null below proves the call wrote to
    // it.
    KoCvDocInfo* docInfo = reinterpret_cast<KoCvDocInfo*>(1);
    EXPECT_EQ(orphan.setAsViewEditor(docInfo, &info, nullptr), KoCv::eGeneralError);
    EXPECT_EQ(docInfo, nullptr);
}

} // namespace
