#pragma once
// The dump file "Corvane_DumpError.txt": one entry per outermost error scope
// that ends with records, newest record first, for support to read.

#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorRecord.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace KoCv {

// The three dump lines of a record, each indented by depth + 1 tabs (the
// newest record has depth -1); empty for code 0.
std::string formatErrorRecord(const ErrorRecord& record, int depth);

class DumpFile {
public:
    static constexpr const char* kFileName = "Corvane_DumpError.txt";
    // An entry that would make the file larger starts it afresh: the older
    // entries are dropped, the newest kept.
    static constexpr std::uint64_t kMaxFileBytes = 1u << 20;

    // The folder the file lives in, ending in a separator; empty for none.
    using FolderSource = std::function<std::string()>;
    // The local time that stamps an entry.
    using Clock = std::function<std::tm()>;

    // The user's temporary folder and the local time.
    DumpFile();
    DumpFile(FolderSource folder, Clock clock);

    // Appends one entry for the records (oldest first); none writes nothing,
    // and neither does a missing folder or a file that cannot be opened.
    void append(const std::vector<ErrorRecord>& records) const;

    static std::string entryText(const std::vector<ErrorRecord>& records, const std::tm& time);

private:
    FolderSource mFolder;
    Clock mClock;
};

// Appends an entry for the list to the dump file in the user's temporary
// folder. Whatever goes wrong, the entry is dropped without a word: the dump
// must never fail the operation whose failures it reports.
void dumpErrors(const ErrorList& list) noexcept;

} // namespace KoCv
