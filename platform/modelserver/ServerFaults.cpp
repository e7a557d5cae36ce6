/*
 * Carries scripted faults, scripted replies, the frame limit and the call log switch through
 * environment variables to the servers a test starts. The setters flatten their lists to text,
 * with commas between items and colons between fields, and the FromEnvironment functions parse
 * that text back, so both must agree on field order and on the name tables. A process takes its
 * environment when it starts, so the setters must run before the server is started. Setting a list
 * replaces the former one. The call log is read back from a file instead, whose place callLogPath
 * gives.
 */
#include "modelserver/testing.h"

#include "win/Sync.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kVariable = "KORV_SERVER_FAULTS";
constexpr const char* kRepliesVariable = "KORV_SERVER_REPLIES";
constexpr const char* kFrameLimitVariable = "KORV_SERVER_FRAME_LIMIT_MS";
constexpr const char* kCallLogVariable = "KORV_SERVER_CALL_LOG";
constexpr long long kDefaultFrameLimitMs = 10000;
// The position of a name in these three tables is the value of its enumerator, for writing and for
// reading; reorder a table only together with its enum.
const char* const kShapes[] = {"as", "none", "empty", "bytes", "wrong"};
const char* const kWhere[] = {"start", "app", "dm"};
const char* const kActions[] = {"fail", "exit", "hang", "crash"};

// The match is exact, case included. On false, *out keeps its former value.
template <class E, std::size_t N>
bool parseName(const std::string& text, const char* const (&names)[N], E* out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            *out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

} // namespace

namespace kotest {

void setServerFaults(const std::vector<ServerFault>& faults) {
    std::string text;
    for (const ServerFault& fault : faults) {
        if (!text.empty())
            text += ',';
        // The where value 1, position 0, call 2 and action value 1 give "app:0:2:exit".
        text += std::string(kWhere[static_cast<int>(fault.where)]) + ':' +
                std::to_string(fault.position) + ':' + std::to_string(fault.call) + ':' +
                kActions[static_cast<int>(fault.action)];
    }
    ::setenv(kVariable, text.c_str(), 1);
}

void setServerReplies(const std::vector<ServerReply>& replies) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const ServerReply& reply : replies) {
        if (!text.empty())
            text += ',';
        // The result is written as unsigned decimal, so a failure code has no minus sign and "-"
        // alone can mean that no result is set: 0x80004005 becomes 2147500037.
        text += std::string(kWhere[static_cast<int>(reply.where)]) + ':' +
                std::to_string(reply.position) + ':' + std::to_string(reply.call) + ':' +
                (reply.setResult ? std::to_string(static_cast<std::uint32_t>(reply.result))
                                 : std::string("-")) +
                ':' + kShapes[static_cast<int>(reply.shape)] + ':';
        for (std::uint8_t byte : reply.bytes) {
            // Each byte takes exactly two digits, leading zero included (0x0A gives "0a"), because
            // the reader cuts the text into pairs.
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
    }
    ::setenv(kRepliesVariable, text.c_str(), 1);
}

void setServerCallLog(bool kept) {
    if (kept)
        ::setenv(kCallLogVariable, "1", 1);
    else
        ::unsetenv(kCallLogVariable);
}

std::vector<std::string> serverCallLog() {
    // If the file cannot be opened, the first getline fails and the list stays empty.
    std::vector<std::string> lines;
    std::ifstream log(modelserver::callLogPath());
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

void setServerFrameLimit(std::chrono::milliseconds limit) {
    ::setenv(kFrameLimitVariable, std::to_string(limit.count()).c_str(), 1);
}

void resetModelServer() {
    ::unsetenv(kVariable);
    ::unsetenv(kRepliesVariable);
    ::unsetenv(kFrameLimitVariable);
    // The block variables are named by constants local to ServerBlocks.cpp, so they are cleared
    // there.
    modelserver::resetServerBlocks();
    setTransportTimeout(std::chrono::milliseconds(60000));
}

} // namespace kotest

namespace modelserver {

std::vector<kotest::ServerFault> serverFaultsFromEnvironment() {
    std::vector<kotest::ServerFault> faults;
    const char* value = std::getenv(kVariable);
    std::istringstream items(value ? value : "");
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream fields(item);
        std::string where, position, call, action;
        std::getline(fields, where, ':');
        std::getline(fields, position, ':');
        std::getline(fields, call, ':');
        std::getline(fields, action, ':');
        kotest::ServerFault fault;
        // An item with an unknown name is skipped whole, and the rest of the list still counts.
        if (!parseName(where, kWhere, &fault.where) || !parseName(action, kActions, &fault.action))
            continue;
        fault.position = std::atoi(position.c_str());
        fault.call = std::atoi(call.c_str());
        faults.push_back(fault);
    }
    return faults;
}

std::vector<kotest::ServerReply> serverRepliesFromEnvironment() {
    std::vector<kotest::ServerReply> replies;
    const char* value = std::getenv(kRepliesVariable);
    std::istringstream items(value ? value : "");
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream fields(item);
        std::string where, position, call, result, shape, bytes;
        for (std::string* field : {&where, &position, &call, &result, &shape, &bytes})
            std::getline(fields, *field, ':');
        kotest::ServerReply reply;
        // An odd number of hex digits cannot be split into bytes, so such an item is dropped; no
        // digits at all is valid and gives no bytes.
        if (!parseName(where, kWhere, &reply.where) || !parseName(shape, kShapes, &reply.shape) ||
            bytes.size() % 2 != 0)
            continue;
        reply.position = std::atoi(position.c_str());
        reply.call = std::atoi(call.c_str());
        reply.setResult = result != "-";
        // Parsed as unsigned because failure codes exceed the range of a signed 32-bit int; the
        // cast restores the negative HRESULT.
        if (reply.setResult)
            reply.result = static_cast<HRESULT>(std::strtoul(result.c_str(), nullptr, 10));
        // "0aff" is read as "0a" and "ff", giving the bytes 10 and 255.
        for (std::size_t i = 0; i < bytes.size(); i += 2)
            reply.bytes.push_back(
                static_cast<std::uint8_t>(std::strtoul(bytes.substr(i, 2).c_str(), nullptr, 16)));
        replies.push_back(reply);
    }
    return replies;
}

std::chrono::milliseconds serverFrameLimitFromEnvironment() {
    const char* value = std::getenv(kFrameLimitVariable);
    // Text that is not a number reads as 0, and like an unset variable or a negative limit it
    // falls back to the default of 10000 ms.
    const long long limit = value ? std::atoll(value) : 0;
    return std::chrono::milliseconds(limit > 0 ? limit : kDefaultFrameLimitMs);
}

bool serverCallLogFromEnvironment() {
    const char* value = std::getenv(kCallLogVariable);
    return value && std::strcmp(value, "1") == 0;
}

// The file name is appended directly, so the folder text has to end with its separator.
std::string callLogPath() {
    return win::objectNamespaceFolder() + "server-calls.log";
}

} // namespace modelserver
