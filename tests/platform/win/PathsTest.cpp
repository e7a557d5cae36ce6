/*
 * Checks the user's temporary folder, the guarded append, the new private folders and the bounded
 * read of win/Paths.h on the real file system, and the checksum of win/Checksum.h on known texts.
 * The fixture points TMPDIR at a newly made directory before a test and puts the old value back
 * afterwards, so the folders that the code under test derives from TMPDIR land where ownFolder()
 * expects them. Contents and permission bits are read back with plain streams and lstat, not
 * through the code being tested.
 */
#include "win/Paths.h"
#include "win/Checksum.h"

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
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a modifiable
        // string; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "pathstest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        // Copied before setenv, because the pointer from getenv may not outlive a change of the
        // variable.
        if (const char* previous = std::getenv("TMPDIR"))
            mPrevious = previous;
        setenv("TMPDIR", mRoot.c_str(), 1);
    }
    void TearDown() override {
        // An empty mPrevious stands for no former value, and the variable is then removed instead
        // of being set to an empty string.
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
        // lstat describes a link itself, not its target, and the mask 0777 drops the file type
        // bits so that the result compares with a plain mode.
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
    // The mode is set separately because the one given at creation is trimmed by the umask.
    chmod(ownFolder().c_str(), 0777);
    EXPECT_EQ(win::userTempFolder(), "");

    fs::remove(ownFolder());
    fs::create_directory(mRoot / "elsewhere");
    // The target has the mode a good folder would have, which leaves the link itself as the reason
    // for the refusal.
    chmod((mRoot / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(mRoot / "elsewhere", ownFolder());
    EXPECT_EQ(win::userTempFolder(), "") << "a linked folder is not ours";
}

TEST_F(UserTempFolder, AppendWritesTheBytesUnchangedToAPrivateNewFile) {
    const fs::path file = mRoot / "log.txt";
    // The first call has to create the file and the second to extend it.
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
    // A hard link is an ordinary regular file to open(), so refusing to follow symbolic links does
    // not catch this case.
    fs::create_hard_link(victim, hardLink);
    EXPECT_FALSE(win::appendToFileNoFollow(hardLink, "x"));

    const fs::path fifo = mRoot / "fifo";
    // Nobody reads from this pipe; a plain blocking open for writing would wait here for a reader.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(win::appendToFileNoFollow(fifo, "x")) << "and does not block on it";

    EXPECT_EQ(readBytes(victim), "keep");
}

TEST_F(UserTempFolder, NewPrivateFolderIsFreshUnguessableAndOnlyOurs) {
    const std::string first = win::newPrivateFolder("job-");
    const std::string second = win::newPrivateFolder("job-");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // For a path that ends in a slash, parent_path() merely strips the slash: the first step gives
    // the new folder and the second the user's folder around it.
    EXPECT_EQ(fs::path(first).parent_path().parent_path(), ownFolder());
    EXPECT_EQ(modeOf(fs::path(first).parent_path()), 0700u);
}

TEST_F(UserTempFolder, BoundedReadTakesOnlyAWholeRegularFileWithinTheLimit) {
    // The length 4 is passed with the text, since a string made from the literal alone would end
    // at its leading zero byte.
    const fs::path file = mRoot / "data.bin";
    { std::ofstream(file, std::ios::binary) << std::string("\0abc", 4); }
    // Starts with a byte of its own to show that a successful read replaces the contents and does
    // not append to them.
    std::vector<std::uint8_t> bytes{9};
    ASSERT_TRUE(win::readFileBounded(file, 4, bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 'a', 'b', 'c'}));

    // Shared by the four refusals below, which must all leave the caller's bytes as they were.
    std::vector<std::uint8_t> untouched{9};
    EXPECT_FALSE(win::readFileBounded(file, 3, untouched)) << "one byte over the limit";
    const fs::path link = mRoot / "link.bin";
    fs::create_symlink(file, link);
    EXPECT_FALSE(win::readFileBounded(link, 4, untouched));
    EXPECT_FALSE(win::readFileBounded(mRoot, 4, untouched)) << "a folder";
    EXPECT_FALSE(win::readFileBounded(mRoot / "missing", 4, untouched));
    EXPECT_EQ(untouched, std::vector<std::uint8_t>{9});
}

// Known FNV-1a values, not made by the code under test.
TEST(Checksum, IsThirtyTwoBitFnv1a) {
    const auto of = [](const std::string& text) {
        return win::fnv1a(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    // With no bytes to mix in, the result is the start value of the hash.
    EXPECT_EQ(of(""), 0x811c9dc5u);
    EXPECT_EQ(of("a"), 0xe40c292cu);
    EXPECT_EQ(of("foobar"), 0xbf9cf968u);
}

} // namespace
