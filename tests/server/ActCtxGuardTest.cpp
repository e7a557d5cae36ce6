/*
 * Nested guards of one kind activate their context once, a manifest that could not be read is
 * tried again by a later guard, and the marshaling and view-server kinds work independently. Each
 * test body runs through inFreshProcess() and watches the guards from outside:
 * activeActCtxSources() tells what is active at that moment, while the log counts what has
 * happened over the whole body. Guards are opened and closed by plain scopes, so the place of each
 * brace decides what a check sees.
 */
#include "server/KoCvActCtxGuard.h"
#include "server/KoCvMarshalingActCtxGuard.h"

#include "support/FreshProcess.h"
#include "win/ActCtx.h"
#include "win/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The contexts are made once per process, from the first manifest found, and
// the server tests of the same program make them too: each test here runs in
// a fresh process.
class ActCtxGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test programs that run side by side out of each
        // other's manifests.
        mFolder = std::filesystem::temp_directory_path() /
                  std::string("korv-actctx-").append(std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        kotest::resetActCtx();
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    KoString path(const char* name) const {
        return KoString(win::fromUtf8((mFolder / name).string()));
    }
    void write(const char* name) const { std::ofstream(mFolder / name) << "<assembly/>"; }
    // Counts over the whole log, so a number expected at the end of a test covers its earlier
    // scopes too.
    static long count(kotest::ActCtxOp op) {
        const auto log = kotest::actCtxLog();
        return std::count_if(log.begin(), log.end(), [op](const auto& e) { return e.op == op; });
    }

    std::filesystem::path mFolder;
};

TEST_F(ActCtxGuardTest, NestedGuardsActivateOnce) {
    kotest::inFreshProcess([&] {
        write("view.manifest");
        {
            KoCvActCtxGuard outer(path("view.manifest"));
            {
                KoCvActCtxGuard inner(path("view.manifest"));
                EXPECT_EQ(kotest::activeActCtxSources().size(), 1u);
            }
            EXPECT_EQ(kotest::activeActCtxSources().size(), 1u)
                << "the inner guard deactivated nothing";
        }
        EXPECT_TRUE(kotest::activeActCtxSources().empty());
        EXPECT_EQ(count(kotest::ActCtxOp::activate), 1);
        EXPECT_EQ(count(kotest::ActCtxOp::deactivate), 1);
        EXPECT_EQ(count(kotest::ActCtxOp::deactivateRefused), 0);
    });
}

TEST_F(ActCtxGuardTest, MissingManifestIsRetriedUntilItCanBeRead) {
    kotest::inFreshProcess([&] {
        {
            // The manifest does not exist yet, so this guard activates nothing; its attempt is the
            // one createFailed counted at the end.
            KoCvActCtxGuard outer(path("view.manifest"));
            write("view.manifest");
            // Created here, but not activated: a guard of its kind is already open.
            KoCvActCtxGuard inner(path("view.manifest"));
            EXPECT_TRUE(kotest::activeActCtxSources().empty());
        }
        EXPECT_EQ(count(kotest::ActCtxOp::deactivateRefused), 0);
        {
            // No guard of this kind is open any more, so this one activates the context that the
            // inner guard created. That is why create is still 1 at the end.
            KoCvActCtxGuard next(path("view.manifest"));
            EXPECT_EQ(kotest::activeActCtxSources(),
                      std::vector<std::wstring>{path("view.manifest").str()});
        }
        EXPECT_EQ(count(kotest::ActCtxOp::createFailed), 1);
        EXPECT_EQ(count(kotest::ActCtxOp::create), 1);
    });
}

TEST_F(ActCtxGuardTest, MarshalingGuardFindsTheManifestWithOrWithoutSeparator) {
    kotest::inFreshProcess([&] {
        write("BriskenServerMarshaling.manifest");
        const std::wstring expected = path("BriskenServerMarshaling.manifest").str();
        {
            // This guard takes a folder and adds the file name itself, so it must supply the
            // missing separator here and must not double the one given in the second scope: both
            // have to yield the same path.
            KoCvMarshalingActCtxGuard guard(KoString(win::fromUtf8(mFolder.string())));
            EXPECT_EQ(kotest::activeActCtxSources(), std::vector<std::wstring>{expected});
            // The two kinds are independent: a view-server guard stacks on top.
            write("view.manifest");
            KoCvActCtxGuard view(path("view.manifest"));
            EXPECT_EQ(kotest::activeActCtxSources().size(), 2u);
        }
        {
            KoCvMarshalingActCtxGuard guard(KoString(win::fromUtf8(mFolder.string() + "/")));
            EXPECT_EQ(kotest::activeActCtxSources(), std::vector<std::wstring>{expected});
        }
        EXPECT_TRUE(kotest::activeActCtxSources().empty());
    });
}

} // namespace
