// kohost with the model server: the module starts it at load in desktop
// mode and lets it go at unload.

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// kohost's exit status and output for a script.
std::pair<int, std::string> runKohost(const std::string& options, const std::string& script) {
    // One script file per test process: ctest runs the tests side by side.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kohost-server-" + std::to_string(::getpid()) + ".kos");
    std::ofstream(file) << script;
    const std::string command = kotest::binaryFolder() + "/kohost --module " +
                                kotest::binaryFolder() + "/KoVelmir.zmx " + options + " " +
                                file.string() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, output};
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int raw = pclose(pipe);
    std::filesystem::remove(file);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

TEST(KohostServer, LoadStartsTheModelServerAndUnloadLetsItGo) {
    const auto [status, output] = runKohost("", "load\nunload\nload\n");
    EXPECT_EQ(status, 0) << output;
    const auto firstLoad = output.find("loaded\n  model server started\n");
    const auto unload = output.find("unloaded\n  model server shut down\n");
    ASSERT_NE(firstLoad, std::string::npos) << output;
    ASSERT_NE(unload, std::string::npos) << output;
    EXPECT_LT(firstLoad, unload);
    EXPECT_NE(output.find("(end of script) unload\nunloaded\n  model server shut down\n", unload),
              std::string::npos)
        << "the second server goes at the end of the script\n"
        << output;
}

// A load whose server comes up registers the request layer: the start
// records no failure, so it dumps nothing.
TEST(KohostServer, ASuccessfulLoadWritesNoErrorDump) {
    const std::filesystem::path dump = std::filesystem::temp_directory_path() /
                                       ("kovelmir-" + std::to_string(::geteuid())) /
                                       "Corvane_DumpError.txt";
    std::filesystem::remove(dump);
    const auto [status, output] = runKohost("", "load\nunload\n");
    EXPECT_EQ(status, 0) << output;
    ASSERT_NE(output.find("model server started"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dump));
}

// The server exits before it registers (a fault it reads from kohost's
// environment): the load goes on, and says the server did not come up.
TEST(KohostServer, LoadWhoseServerDidNotComeUpSaysSo) {
    ::setenv("KORV_SERVER_FAULTS", "start:0:1:fail", 1);
    const auto [status, output] = runKohost("", "load\nunload\n");
    ::unsetenv("KORV_SERVER_FAULTS");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("loaded\n  the model server did not start\n"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("model server started"), std::string::npos) << output;
}

TEST(KohostServer, WithoutAnInstalledServerOrInCloudModeNoServerStarts) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "kohost-no-interop";
    std::filesystem::create_directories(empty);
    for (const std::string& options : {"--interop " + empty.string(), std::string("--cloud")}) {
        const auto [status, output] = runKohost(options, "load\nunload\n");
        EXPECT_EQ(status, 0) << output;
        EXPECT_NE(output.find("unloaded"), std::string::npos) << output;
        EXPECT_EQ(output.find("model server"), std::string::npos) << options << "\n" << output;
    }
    std::filesystem::remove_all(empty);
}

} // namespace
