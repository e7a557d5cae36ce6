#include "win/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UserTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pathstest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        if (const char* previous = std::getenv("TMPDIR"))
            mPrevious = previous;
        setenv("TMPDIR", mRoot.c_str(), 1);
    }
    void TearDown() override {
        if (mPrevious.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", mPrevious.c_str(), 1);
        fs::remove_all(mRoot);
    }

    fs::path ownFolder() const { return mRoot / ("kovelmir-" + std::to_string(geteuid())); }

    static std::string readBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0);
        return info.st_mode & 0777;
    }

    fs::path mRoot;
    std::string mPrevious;
};

TEST_F(UserTempFolder, IsAPrivateFolderOfTheUserUnderTmpDir) {
    EXPECT_EQ(win::userTempFolder(), ownFolder().string() + "/");
    EXPECT_EQ(modeOf(ownFolder()), 0700u);
    EXPECT_EQ(win::userTempFolder(), ownFolder().string() + "/") << "found again once made";
}

TEST_F(UserTempFolder, IsRefusedWhenOthersCouldPlantFilesInIt) {
    fs::create_directory(ownFolder());
    chmod(ownFolder().c_str(), 0777);
    EXPECT_EQ(win::userTempFolder(), "");

    fs::remove(ownFolder());
    fs::create_directory(mRoot / "elsewhere");
    chmod((mRoot / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(mRoot / "elsewhere", ownFolder());
    EXPECT_EQ(win::userTempFolder(), "") << "a linked folder is not ours";
}

TEST_F(UserTempFolder, AppendWritesTheBytesUnchangedToAPrivateNewFile) {
    const fs::path file = mRoot / "log.txt";
    ASSERT_TRUE(win::appendToFileNoFollow(file, "one\r\n"));
    ASSERT_TRUE(win::appendToFileNoFollow(file, "two\r\n"));
    EXPECT_EQ(readBytes(file), "one\r\ntwo\r\n");
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(UserTempFolder, AppendRefusesWhatWasPlantedUnderTheName) {
    const fs::path victim = mRoot / "victim.txt";
    { std::ofstream(victim) << "keep"; }

    const fs::path link = mRoot / "link.txt";
    fs::create_symlink(victim, link);
    EXPECT_FALSE(win::appendToFileNoFollow(link, "x"));

    const fs::path hardLink = mRoot / "hard.txt";
    fs::create_hard_link(victim, hardLink);
    EXPECT_FALSE(win::appendToFileNoFollow(hardLink, "x"));

    const fs::path fifo = mRoot / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(win::appendToFileNoFollow(fifo, "x")) << "and does not block on it";

    EXPECT_EQ(readBytes(victim), "keep");
}

} // namespace
