/*
 * Checks the shell's utility functions by setting up host state, calling one function and
 * comparing both its answer and its side effects, such as variable writes, host calls and dialogs.
 * The common fixture attaches a reactor to the editor for the length of each test, so that writes
 * can be counted as well as read back. Table tests call resetKodb() before each row, so a variable
 * made unreadable in one row does not carry over. The project tests add a real temporary file and
 * must clear the application manager's pending project afterwards, since that manager outlives a
 * test.
 */
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEditor.h"
#include "kocore/KoInteropPath.h"
#include "kocore/testing.h"
#include "kodb/testing.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvCmdUtil.h"
#include "support/PlatformFixture.h"
#include "win/CString.h"
#include "win/testing.h"
#include "wqhostableui/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Every variable write the host announces, by name.
class VariableWrites : public KoEditorReactor {
public:
    // The flag is ignored; each announcement adds one entry, so writing the same variable twice
    // counts as two.
    void sysVarChanged(const wchar_t* name, bool) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

class CorvaneUtil : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        kotest::resetTaskDialogs();
        // The editor is given a pointer to a member of this fixture, so TearDown has to remove it
        // before the fixture is destroyed.
        koedEditor()->addReactor(&mWrites);
    }
    void TearDown() override {
        koedEditor()->removeReactor(&mWrites);
        kotest::resetTaskDialogs();
        PlatformTest::TearDown();
    }

    // Sets a short variable, or makes it unreadable for an empty value.
    static void setShort(const wchar_t* name, std::optional<std::int16_t> value) {
        if (!value) {
            kotest::setVariableUnreadable(name, true);
            return;
        }
        const KoRbValue record = KoRbValue::ofShort(*value);
        // A failed assertion in this helper leaves only the helper, not the calling test.
        ASSERT_EQ(koedSetVar(name, &record), Vorn::eNormal);
    }
    static std::int16_t readShort(const wchar_t* name) {
        KoRbValue value;
        EXPECT_EQ(koedGetVar(name, &value), Vorn::eNormal);
        return value.shortValue;
    }

    VariableWrites mWrites;
};

struct SpaceRow {
    std::optional<std::int16_t> cvport;
    bool viewportActive;
    bool paperSpaceActive;
};

TEST_F(CorvaneUtil, SpacesFollowCvport) {
    // CVPORT 1 means paper space and 2 an active viewport. An unreadable value answers false to
    // both questions, so neither function can be replaced by the negation of the other.
    const SpaceRow rows[] = {{1, false, true}, {2, true, false}, {std::nullopt, false, false}};
    for (const SpaceRow& row : rows) {
        SCOPED_TRACE(row.cvport ? std::to_string(*row.cvport) : "unreadable");
        kotest::resetKodb();
        setShort(L"CVPORT", row.cvport);
        EXPECT_EQ(KoCorvaneUtil::isViewportActive(), row.viewportActive);
        EXPECT_EQ(KoCvCmdUtil::isPaperSpaceActive(), row.paperSpaceActive);
    }
}

// A starting value and a request, then the state reported before it, the status, whether a write
// was announced and the value left behind.
struct AutoUpdateRow {
    std::optional<std::int16_t> before;
    bool askOff;
    bool wasOff;
    Vorn::ErrorStatus status;
    bool written;
    std::int16_t after;
};

TEST_F(CorvaneUtil, ViewUpdateAutoOffCountsEveryValueButOneAsOff) {
    // Only 1 counts as on. The setter writes only when the on or off state has to change: asked
    // off at 2, it is already off and leaves the 2; asked on at 2, it writes 1. An unreadable
    // variable is reported as not off, and setting it fails without a write.
    const AutoUpdateRow rows[] = {
        {1, true, false, Vorn::eOk, true, 0},
        {1, false, false, Vorn::eOk, false, 1},
        {0, true, true, Vorn::eOk, false, 0},
        {0, false, true, Vorn::eOk, true, 1},
        {2, true, true, Vorn::eOk, false, 2},
        {2, false, true, Vorn::eOk, true, 1},
        {std::nullopt, true, false, Vorn::eInvalidId, false, 0},
    };
    for (const AutoUpdateRow& row : rows) {
        SCOPED_TRACE((row.before ? std::to_string(*row.before) : "unreadable") +
                     (row.askOff ? " asked off" : " asked on"));
        kotest::resetKodb();
        setShort(L"VIEWUPDATEAUTO", row.before);
        // The row's own set-up may have been announced as a write, so the list is emptied before
        // the calls under test.
        mWrites.names.clear();

        EXPECT_EQ(KoCorvaneUtil::isViewUpdateAutoOff(), row.wasOff);
        EXPECT_EQ(KoCorvaneUtil::setViewUpdateAutoOff(row.askOff), row.status);
        EXPECT_EQ(mWrites.names.size(), row.written ? 1u : 0u);
        // The unreadable row has no value to read back.
        if (row.before) {
            EXPECT_EQ(readShort(L"VIEWUPDATEAUTO"), row.after);
        }
    }
}

TEST_F(CorvaneUtil, SwitchToPaperSpaceCallsHostFunctionElevenLookedUpOnce) {
    // Sets the starting point for the switch: layouts in use and a viewport active, so that the 1
    // read afterwards must come from the call.
    setShort(L"TILEMODE", 0);
    setShort(L"CVPORT", 2);
    KoCorvaneUtil::switchToPaperSpace();
    EXPECT_EQ(readShort(L"CVPORT"), 1);

    // Paper space is already active here, yet the host function is called again: the switch does
    // not check the current state first.
    KoCorvaneUtil::switchToPaperSpace();
    EXPECT_EQ(kotest::hostFunctionCalls(), (std::vector<int>{11, 11}));
    // Not exactly 1, because an earlier test in the same process may already have done the lookup,
    // which leaves 0 for this one.
    EXPECT_LE(kotest::hostFunctionLookups(), 1) << "looked up once per process";
}

TEST_F(CorvaneUtil, DefaultBodyFileVersionIs218) {
    const kobk::QSKVersion* version = KoCorvaneUtil::defaultQSKVersion();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(*version, (kobk::QSKVersion{218, 0}));
    // Both calls answer the same address, so the version is a shared object that callers must not
    // free.
    EXPECT_EQ(KoCorvaneUtil::defaultQSKVersion(), version);
}

TEST_F(CorvaneUtil, WideStringLengthCountsCharactersBeforeTheZero) {
    EXPECT_EQ(wideStringLength(L""), 0u);
    EXPECT_EQ(wideStringLength(L"VIEWBASE"), 8u);
    // The second character lies outside the 16-bit range. It is one wide character where wchar_t
    // has 32 bits; in UTF-16 it would take two and the length would be 3.
    EXPECT_EQ(wideStringLength(L"\u00e9\U0001F600"), 2u) << "one wide character each";
}

// A global, because the exported callback is a plain function without a context to count in; the
// test sets it back to 0 before use.
int gFinishUpdates = 0;
void countFinishUpdate() {
    ++gFinishUpdates;
}

TEST_F(CorvaneUtil, ServerInstallPathIsTheInteroperabilityFolderOrEmpty) {
    EXPECT_TRUE(KoCorvaneUtil::getBriskenServerInstallPath().isEmpty());
    kotest::setBriskenInteroperabilityPath(KoString(L"/opt/modeller/interop"));
    EXPECT_EQ(KoCorvaneUtil::getBriskenServerInstallPath(), KoString(L"/opt/modeller/interop"));
}

TEST_F(CorvaneUtil, AnnotationMonitorIsToldOnlyWhenItsModuleIsLoaded) {
    gFinishUpdates = 0;
    KoCorvaneUtil::koAnnoMonitorFinishUpdate();
    EXPECT_EQ(gFinishUpdates, 0);

    // The same counter is exported under a similar name, so a call through the wrong export would
    // show as a count of 1.
    kotest::addInProcessLibrary(L"KoDim.zmx", {{"KoAnnoMonitorUpdate", countFinishUpdate}});
    KoCorvaneUtil::koAnnoMonitorFinishUpdate();
    EXPECT_EQ(gFinishUpdates, 0) << "the module exports no finish function";

    // The first library has to go before another of the same name is added, so that the lookup
    // cannot find the old exports.
    kotest::removeInProcessLibraries();
    kotest::addInProcessLibrary(L"KoDim.zmx", {{"KoAnnoMonitorFinishUpdate", countFinishUpdate}});
    KoCorvaneUtil::koAnnoMonitorFinishUpdate();
    EXPECT_EQ(gFinishUpdates, 1);
}

class ProjectFile : public CorvaneUtil {
protected:
    void SetUp() override {
        CorvaneUtil::SetUp();
        // The process id keeps test processes that run side by side from sharing, or deleting,
        // each other's file.
        mPath = std::filesystem::path(::testing::TempDir()) /
                ("korv-project-" + std::to_string(::getpid()) + ".ipj");
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before a test uses it.
        std::ofstream(mPath) << "project";
    }
    // A project left pending would pass to the next test.
    void TearDown() override {
        // An empty name takes back the pending project.
        KoCvBrkAppMgr::instance().projMgr().setBrkProjectToBeActive(KoString());
        std::filesystem::remove(mPath);
        CorvaneUtil::TearDown();
    }

    std::filesystem::path mPath;
};

TEST_F(ProjectFile, PathsThatNameNoFileAreRefusedAndNothingBecomesPending) {
    const std::wstring missing = mPath.wstring() + L".missing";
    // The folder exists, so a check for mere existence would let it through; only a file is
    // accepted.
    const std::wstring folder = mPath.parent_path().wstring();
    for (const std::wstring& path : {std::wstring(), missing, folder}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        // Starts as true so that the false expected below has to be written by the call.
        bool changed = true;
        EXPECT_EQ(KoCorvaneUtil::setBrkProjectToBeActive(CString(path.c_str()), changed, false),
                  Vorn::eRefused);
        EXPECT_FALSE(changed);
    }
    // With no server to reach, applying a pending project fails, as the next test shows. An eOk
    // here therefore means there was nothing to apply.
    EXPECT_EQ(KoCvBrkAppMgr::instance().projMgr().applyActiveProject(), KoCv::eOk)
        << "nothing pending";
    EXPECT_TRUE(kotest::taskDialogLog().empty());
}

// The project manager cannot reach a server yet, so applying the pending
// project fails: the change is reported as failed, not made.
TEST_F(ProjectFile, AFailedApplyAnswersTwoWithoutDialog) {
    bool changed = true;
    // The path names an existing file, so it passes the check that answers eRefused, and the
    // failure comes from applying it.
    EXPECT_EQ(
        KoCorvaneUtil::setBrkProjectToBeActive(CString(mPath.wstring().c_str()), changed, false),
        Vorn::eInvalidId);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(kotest::taskDialogLog().empty());
}

TEST_F(CorvaneUtil, ServerProjectAndRefreshFailuresAnswerTwo) {
    KoString name = L"unchanged";
    bool flag = true;
    EXPECT_EQ(KoCorvaneUtil::getActiveBrkProject(name, flag), Vorn::eInvalidId);
    // A failed query leaves the caller's name as it was, so callers have to look at the status
    // before they use it.
    EXPECT_EQ(name, KoString(L"unchanged"));
    EXPECT_EQ(KoCorvaneUtil::refreshAllDocuments(), Vorn::eInvalidId);
}

} // namespace
