// The command table as the host registers it, and the command functions that
// are whole commands of their own.

#include "ModuleEntryFixture.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandStack.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/testing.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "support/NullVelmirHost.h"
#include "velmirobj/KoDbBdrStorage.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/testing.h"

namespace {

// One expected registration. The position of a row counts too, as the table is compared with the
// command stack index by index.
struct CommandRow {
    const wchar_t* globalName;
    const wchar_t* localName;
    std::uint32_t flags;
};

// Local names read "[id]" in the numbered resource table.
constexpr CommandRow kCommands[] = {
    {L"KOGRIPROTATEVIEW", L"KOGRIPROTATEVIEW", 0x2800002},
    {L"VIEWUPDATE", L"[154]", 0x2000002},
    {L"VIEWBASE", L"[164]", 0x2000002},
    {L"VIEWPROJ", L"[180]", 0x2000002},
    {L"VIEWEDIT", L"[186]", 0x2200002},
    {L"VIEWCOMPONENT", L"[393]", 0x2000002},
    {L"VIEWSTD", L"[285]", 0x2000000},
    {L"VIEWSETPROJ", L"[298]", 0x2000002},
    {L"VIEWSYMBOLSKETCH", L"[126]", 0x2000002},
    {L"VIEWSKETCHCLOSE", L"[127]", 0x2000000},
    {L"VIEWSECTION", L"[128]", 0x2000002},
    {L"VIEWDETAIL", L"[362]", 0x2000002},
};

// Counts the runs of the two commands separately, so a test sees which one reached the host and
// how often; the other calls keep the behaviour of NullVelmirHost.
class RecordingHost final : public NullVelmirHost {
public:
    void runViewStd() override { ++viewStdRuns; }
    void runViewSetProj() override { ++viewSetProjRuns; }

    int viewStdRuns = 0;
    int viewSetProjRuns = 0;
};

class CommandTableTest : public ModuleEntryTest {
protected:
    // The commands are there only after the module has been attached and started, in that order. A
    // failed assertion here keeps the test body from running against an empty command stack.
    void SetUp() override {
        ModuleEntryTest::SetUp();
        ASSERT_EQ(attach(), TRUE);
        ASSERT_EQ(start(), 0);
    }
};

} // namespace

TEST_F(CommandTableTest, RegistersTheTwelveCommandsInTableOrder) {
    std::vector<const KoEdCommand*> commands = koedCommandStack()->commands();
    // Has to stop the test on a mismatch, because the loop uses the stack's size to index
    // kCommands.
    ASSERT_EQ(commands.size(), std::size(kCommands));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const CommandRow& row = kCommands[i];
        SCOPED_TRACE(row.globalName);
        // The group, context, function code and resource library are the same for all twelve
        // commands, so they are checked here and not kept in the rows.
        EXPECT_EQ(commands[i]->groupName, L"KOCORVANE_COMMANDS");
        EXPECT_EQ(commands[i]->globalName, row.globalName);
        EXPECT_EQ(commands[i]->localName, row.localName);
        EXPECT_EQ(commands[i]->flags, row.flags);
        EXPECT_EQ(commands[i]->uiContext, nullptr);
        EXPECT_EQ(commands[i]->functionCode, -1);
        EXPECT_TRUE(commands[i]->resourceLibrary.empty());
    }
}

TEST_F(CommandTableTest, ViewStdAndViewSetProjAreTheRegisteredHostsCommands) {
    // Without a host both end at once.
    EXPECT_EQ(koedRunCommand(L"VIEWSTD"), Vorn::eOk);
    EXPECT_EQ(koedRunCommand(L"VIEWSETPROJ"), Vorn::eOk);

    RecordingHost host;
    KoCorvaneUtil::setKoVelmirHost(&host);
    // Both counters are checked after each command, so two entries that were swapped in the table
    // would show.
    EXPECT_EQ(koedRunCommand(L"VIEWSTD"), Vorn::eOk);
    EXPECT_EQ(host.viewStdRuns, 1);
    EXPECT_EQ(host.viewSetProjRuns, 0);
    EXPECT_EQ(koedRunCommand(L"VIEWSETPROJ"), Vorn::eOk);
    EXPECT_EQ(host.viewStdRuns, 1);
    EXPECT_EQ(host.viewSetProjRuns, 1);
}

TEST_F(CommandTableTest, ViewBaseWithoutDrawingViewsRemovesTheServerDrawingWrapper) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    KoCvBrkAppMgr& manager = KoCvBrkAppMgr::instance();
    // The second argument true makes the wrapper if there is none. The later calls pass false and
    // only look, so a null answer means the command removed it and the check itself did not bring
    // it back.
    ASSERT_NE(manager.bdrWrapper(document->database(), true, false), nullptr);
    EXPECT_EQ(koedRunCommand(L"VIEWBASE"), Vorn::eOk);
    EXPECT_EQ(manager.bdrWrapper(document->database(), false, false), nullptr);
    // Nothing to clean up: the clean-up makes no wrapper.
    EXPECT_EQ(koedRunCommand(L"VIEWBASE"), Vorn::eOk);
    EXPECT_EQ(manager.bdrWrapper(document->database(), false, false), nullptr);
}

namespace {

// A drawing that carries a stored server drawing and maps its current layout
// to server sheet 3.
void giveServerDrawing(KoDbDatabase* database) {
    // The bytes are arbitrary: the tests ask only whether stored data is present, never what it
    // says.
    database->setStoredData(KoDbBdrStorage::kStorageName, {1, 2, 3});
    // The mappings are opened for writing inside this helper, so the pointer has gone out of scope
    // before a command looks at the drawing.
    KoDbObjectPointer<KoDbCorvaneMappings> mappings(
        KoDbCorvaneMappingsUtil::corvaneMappingsId(database, true), KoDbOpenMode::kForWrite);
    ASSERT_NE(mappings.object(), nullptr);
    mappings->setSheets({{3, database->currentLayoutId().handle(), {}}});
}

// True only when both the stored drawing and the mapping to sheet 3 are there. The sheet number
// starts at 0, so a lookup that writes nothing cannot pass for a match. A false answer does not
// say which of the two is gone; a test that needs to know asks for the storage directly.
bool keepsServerDrawing(KoDbDatabase* database) {
    std::uint32_t sheet = 0;
    return KoDbBdrStorage::hasBdrStorage(database) &&
           KoDbCorvaneMappingsUtil::getBdrSheetIdFromMappings(database, database->currentLayoutId(),
                                                              sheet) == Vorn::eOk &&
           sheet == 3;
}

} // namespace

// Runs the command twice on the same drawing, first with a listing that fails and then with one
// that succeeds. The command answers eOk both times, so only the wrapper and the stored data show
// whether it cleaned up.
TEST_F(CommandTableTest, ViewBaseCleansUpOnlyAfterAListingThatSucceeded) {
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    KoDbDatabase* database = document->database();
    giveServerDrawing(database);
    KoCvBrkAppMgr& manager = KoCvBrkAppMgr::instance();
    ASSERT_NE(manager.bdrWrapper(database, true, false), nullptr);

    kotest::setViewRepListingFails(true);
    EXPECT_EQ(koedRunCommand(L"VIEWBASE"), Vorn::eOk);
    // A failed listing must not be taken for an empty one: dropping the server drawing then could
    // orphan views that exist.
    EXPECT_NE(manager.bdrWrapper(database, false, false), nullptr);
    EXPECT_TRUE(keepsServerDrawing(database)) << "the views may be there after all";

    kotest::setViewRepListingFails(false);
    EXPECT_EQ(koedRunCommand(L"VIEWBASE"), Vorn::eOk);
    EXPECT_EQ(manager.bdrWrapper(database, false, false), nullptr);
    EXPECT_FALSE(KoDbBdrStorage::hasBdrStorage(database));
}

// In cloud-model mode there is no server drawing to drop: what the drawing
// carries from a desktop session stays.
TEST_F(CommandTableTest, ViewBaseInCloudModeDetachesNothing) {
    // The mode is set before the document is opened, so everything after it happens in cloud-model
    // mode.
    kotest::setMerrowDoc(true);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"a.dwg");
    KoDbDatabase* database = document->database();
    giveServerDrawing(database);
    KoCvBrkAppMgr& manager = KoCvBrkAppMgr::instance();
    ASSERT_NE(manager.bdrWrapper(database, true, false), nullptr);
    EXPECT_EQ(koedRunCommand(L"VIEWBASE"), Vorn::eOk);
    // The wrapper goes just as in desktop mode; the difference is the next check, where the stored
    // drawing and its mapping remain.
    EXPECT_EQ(manager.bdrWrapper(database, false, false), nullptr);
    EXPECT_TRUE(keepsServerDrawing(database));
}
