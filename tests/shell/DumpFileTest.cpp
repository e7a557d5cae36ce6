/*
 * Checks the exact text of the error dump and what happens to its file. KoCv::DumpFile takes one
 * function for the folder and one for the time, so the tests can give it a temporary folder and a
 * fixed clock and compare bytes. append turns a list of records into one entry, then adds it to
 * the file or, past the size bound, starts the file again with it. The link test takes the other
 * way in, through the global error stack and dumpErrors.
 */
#include "shell/KoCvDumpFile.h"

#include "TempFolderFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using KoCv::ErrorRecord;

std::tm may7th2024() {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 124 and 4 stand for May 2024, printed
    // as 2024-05-07.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 4;
    time.tm_mday = 7;
    time.tm_hour = 14;
    time.tm_min = 3;
    time.tm_sec = 9;
    return time;
}

class DumpFile : public TempFolderFixture {
protected:
    // The folder is captured by value, so the returned object does not depend on the argument. The
    // slash at the end is part of what the folder function returns.
    KoCv::DumpFile dumpInto(const std::filesystem::path& folder) const {
        return KoCv::DumpFile([folder] { return folder.string() + "/"; }, may7th2024);
    }
};

TEST_F(DumpFile, TwoRecordsGiveTheseBytesNewestFirst) {
    const std::vector<ErrorRecord> records{{KoCv::eGeneralError, "BrkAppMgr", 10},
                                           {KoCv::eBriskenServerNotAvailable, "BdrWrapper", 20}};
    dumpInto(mRoot).append(records);
    // A second DumpFile object on the same folder must add to the file, not replace it. This code
    // has no text of its own and comes out as "Unknown error."
    dumpInto(mRoot).append({{KoCv::eNeedsModelServer, "ViewCompute\\KoDvFakeBrkAppMgr", 110}});

    // The single space after the header line is part of the format; ErrorScopeTest counts entries
    // by it.
    const std::string first = "\r\n\r\n=================2024-05-07 14:03:09===================\r\n "
                              "Corvane Error: Brisken Server is not available.\r\n"
                              "<File>: BdrWrapper\r\n"
                              "<Line>: 20\r\n"
                              "\r\n"
                              "\tCorvane Error: General error.\r\n"
                              "\t<File>: BrkAppMgr\r\n"
                              "\t<Line>: 10\r\n"
                              "\r\n"
                              "======================================================\r\n";
    const std::string second =
        "\r\n\r\n=================2024-05-07 14:03:09===================\r\n "
        "Corvane Error: Unknown error.\r\n"
        "<File>: ViewCompute\\KoDvFakeBrkAppMgr\r\n"
        "<Line>: 110\r\n"
        "\r\n"
        "======================================================\r\n";
    EXPECT_EQ(readBytes(mRoot / KoCv::DumpFile::kFileName), first + second);
}

// A dump that would pass its bound starts again with the newest entry.
TEST_F(DumpFile, AnEntryPastTheBoundDropsTheOlderEntries) {
    const std::vector<ErrorRecord> records{{KoCv::eGeneralError, "BrkAppMgr", 10}};
    // The same records and the same fixed time make this the very text that append writes, so its
    // size can be used for the bound.
    const std::string entry = KoCv::DumpFile::entryText(records, may7th2024());
    const std::filesystem::path file = mRoot / KoCv::DumpFile::kFileName;
    // The filler leaves room for exactly one entry. The first append ends at kMaxFileBytes and is
    // kept; the second would pass it by entry.size(), so the file is cut down to that entry.
    const std::string nearlyFull(KoCv::DumpFile::kMaxFileBytes - entry.size(), 'x');
    std::ofstream(file, std::ios::binary) << nearlyFull;
    dumpInto(mRoot).append(records);
    EXPECT_EQ(readBytes(file), nearlyFull + entry) << "an entry that fits is appended";
    dumpInto(mRoot).append(records);
    EXPECT_EQ(readBytes(file), entry);
}

TEST(FormatErrorRecord, IndentsByDepthPlusOneAndSkipsSuccess) {
    const ErrorRecord record{KoCv::eMoveViewFailed, "BdrRequestsHelper", 7};
    // The number of tabs is the depth plus one: -1 gives none and 1 gives two.
    EXPECT_EQ(KoCv::formatErrorRecord(record, -1),
              "Fail to move view\r\n<File>: BdrRequestsHelper\r\n<Line>: 7\r\n");
    EXPECT_EQ(KoCv::formatErrorRecord(record, 1),
              "\t\tFail to move view\r\n\t\t<File>: BdrRequestsHelper\r\n\t\t<Line>: 7\r\n");
    // Depths below -1 count as -1.
    EXPECT_EQ(KoCv::formatErrorRecord(record, -5), KoCv::formatErrorRecord(record, -1));
    EXPECT_EQ(KoCv::formatErrorRecord({KoCv::eOk, "BrkAppMgr", 1}, -1), "");
    // A null file name prints as nothing, and a negative line number is printed as it is.
    EXPECT_EQ(KoCv::formatErrorRecord({KoCv::eMoveViewFailed, nullptr, -3}, -1),
              "Fail to move view\r\n<File>: \r\n<Line>: -3\r\n");
}

TEST_F(DumpFile, ALinkPlantedUnderTheNameIsNotFollowed) {
    const auto target = mRoot / "victim.txt";
    { std::ofstream(target) << "keep"; }
    const auto link = dumpPath();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", 1);
    // Writing through the link would change victim.txt, and replacing the link would fail the
    // is_symlink check, so the entry has to be given up.
    KoCv::dumpErrors(KoCv::errorStack());

    EXPECT_EQ(readBytes(target), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(DumpFile, NoFolderOrAnUnopenableFileWritesNothing) {
    const std::vector<ErrorRecord> records{{KoCv::eGeneralError, "BrkAppMgr", 1}};
    // Three cases with nowhere to write follow: an empty folder name, a folder that does not
    // exist, and a directory that already has the dump's name.
    KoCv::DumpFile([] { return std::string(); }, may7th2024).append(records);
    dumpInto(mRoot / "absent").append(records);
    std::filesystem::create_directory(mRoot / KoCv::DumpFile::kFileName);
    dumpInto(mRoot).append(records);
    // append must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(mRoot / "absent"));
    EXPECT_TRUE(std::filesystem::is_directory(mRoot / KoCv::DumpFile::kFileName));
}

} // namespace
