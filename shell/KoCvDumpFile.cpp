/*
 * Turns error records into one text entry and appends it to a size-capped file. dumpErrors copies
 * the records out of the list, append asks for the folder and the time, and entryText puts the
 * header first and then walks the records from the back, so that the newest leads.
 */
#include "shell/KoCvDumpFile.h"

#include "win/Paths.h"
#include "win/Utf16.h"

#include <cstddef>
#include <cstdio>
#include <utility>

namespace KoCv {

namespace {

// Written as bytes, so every line ends in exactly this.
constexpr const char* kLineEnd = "\r\n";

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so threads do not share a static buffer.
    localtime_r(&now, &local);
    return local;
}

std::string entryHeader(const std::tm& time) {
    char header[96];
    std::snprintf(header, sizeof header,
                  "\r\n\r\n=================%d-%02d-%02d %02d:%02d:%02d===================\r\n ",
                  time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                  time.tm_sec);
    return header;
}

} // namespace

std::string formatErrorRecord(const ErrorRecord& record, int depth) {
    if (IsOk(record.code))
        return {};
    // Depth -1 gives no tabs. The test keeps a lower depth from turning into a huge unsigned
    // count.
    const std::string indent(depth + 1 > 0 ? static_cast<std::size_t>(depth + 1) : 0u, '\t');
    const char* sourceFile = record.sourceFile != nullptr ? record.sourceFile : "";
    return indent + win::toUtf8(errorMessage(record.code)) + kLineEnd + indent +
           "<File>: " + sourceFile + kLineEnd + indent + "<Line>: " + std::to_string(record.line) +
           kLineEnd;
}

DumpFile::DumpFile() : DumpFile(win::userTempFolder, localNow) {}

DumpFile::DumpFile(FolderSource folder, Clock clock)
    : mFolder(std::move(folder)), mClock(std::move(clock)) {}

std::string DumpFile::entryText(const std::vector<ErrorRecord>& records, const std::tm& time) {
    std::string text = entryHeader(time);
    // Three records get depths -1, 0 and 1, hence 0, 1 and 2 tabs: the older the record, the
    // deeper it sits.
    int depth = -1;
    for (auto record = records.rbegin(); record != records.rend(); ++record, ++depth)
        text += formatErrorRecord(*record, depth) + kLineEnd;
    text += std::string(54, '=') + kLineEnd;
    return text;
}

void DumpFile::append(const std::vector<ErrorRecord>& records) const {
    if (records.empty())
        return;
    const std::string folder = mFolder();
    if (folder.empty())
        return;
    win::appendToFileNoFollow(folder + kFileName, entryText(records, mClock()), kMaxFileBytes);
}

void dumpErrors(const ErrorList& list) noexcept {
    try {
        DumpFile().append(list.records());
    } catch (...) {
        // Out of memory while reporting a failure: the entry is lost, the caller is not.
    }
}

} // namespace KoCv
