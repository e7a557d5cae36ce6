/*
 * Checks when KoCv::ErrorScope empties the error list and when it writes the dump. The outermost
 * open clears the list, and the outermost close writes the records as one entry but keeps them in
 * the list; inner scopes do neither. The close happens in the destructor, so leaving by an
 * exception dumps too.
 */
#include "shell/KoCvErrorScope.h"

#include "TempFolderFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ErrorScope : public TempFolderFixture {
protected:
    int dumpEntries() const {
        const std::string kHeaderEnd = "=\r\n "; // only a header's last line starts with a space
        const std::string bytes = readBytes(dumpPath());
        int entries = 0;
        // The line that ends an entry also finishes with "=\r\n", but the next entry's line break
        // or the end of the file follows it, so an entry is counted once.
        for (auto at = bytes.find(kHeaderEnd); at != std::string::npos;
             at = bytes.find(kHeaderEnd, at + 1))
            ++entries;
        return entries;
    }
};

TEST_F(ErrorScope, OutermostOpenEmptiesTheListAndAnEmptyCloseWritesNothing) {
    // A record left from before the scope, which the opening must discard.
    KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", 1);
    {
        KoCv::ErrorScope scope;
        EXPECT_TRUE(KoCv::errorStack().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dumpPath())) << "not even a header for no records";
}

TEST_F(ErrorScope, OnlyTheOutermostCloseDumpsTheWholeBracketAndKeepsTheRecords) {
    {
        KoCv::ErrorScope outer;
        KoCv::addError(KoCv::eBriskenNotAvailable, "BrkAppMgr", 10);
        {
            KoCv::ErrorScope inner;
            EXPECT_FALSE(KoCv::errorStack().empty()) << "an inner open must not clear";
            KoCv::addError(KoCv::eActivateSheetFailed, "BdrWrapper", 20);
        }
        // Closing the inner scope has written nothing yet.
        EXPECT_EQ(dumpEntries(), 0);
    }
    EXPECT_EQ(dumpEntries(), 1);
    const std::string bytes = readBytes(dumpPath());
    // The newest record follows the header's space without a tab, and the older one is indented by
    // one.
    EXPECT_NE(bytes.find(" Fail to activate the sheet\r\n<File>: BdrWrapper\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\tCorvane Error: Brisken is not available.\r\n\t<File>: BrkAppMgr\r\n"),
              std::string::npos);
    EXPECT_EQ(KoCv::errorStack().records().size(), 2u) << "the caller still reads them";
}

TEST_F(ErrorScope, AnExceptionLeavingNestedScopesDumpsOnceAndResetsTheDepth) {
    try {
        KoCv::ErrorScope outer;
        // Unwinding destroys inner before outer, so the single entry comes from the outer close.
        KoCv::ErrorScope inner;
        KoCv::addError(KoCv::eCreateRequestFailed, "BdrBaseRequest", 147);
        throw std::runtime_error("request failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dumpEntries(), 1);

    // With a depth stuck above 0 this scope would count as an inner one and keep the failed
    // request's record.
    KoCv::ErrorScope next;
    EXPECT_TRUE(KoCv::errorStack().empty()) << "the depth did not return to 0";
}

TEST_F(ErrorScope, AFolderThatCannotHoldTheDumpLosesTheEntrySilently) {
    // Neither folder level exists, so userTempFolder() returns an empty string and there is no
    // place for the dump.
    setenv("TMPDIR", (mRoot / "missing" / "deeper").c_str(), 1);
    {
        KoCv::ErrorScope scope;
        KoCv::addError(KoCv::eGeneralError, "BrkAppMgr", 1);
    }
    EXPECT_EQ(win::userTempFolder(), "");
    // The dump is lost, but the record stays in the list for the caller.
    EXPECT_EQ(KoCv::errorStack().records().size(), 1u);
}

} // namespace
