// The block controls of the stand-in server, carried to the servers a test
// starts in their environment.

#include "modelserver/testing.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace {

constexpr const char* kBlocksVariable = "KORV_SERVER_BLOCKS";
constexpr const char* kFillerVariable = "KORV_SERVER_FILLER_BLOCKS";
constexpr const char* kCloudVariable = "KORV_SERVER_CLOUD_MAPPING";
// Writing indexes this table with the numeric value of BlockAction, and reading casts the index
// back, so its order must stay in step with the enumerators.
const char* const kBlockActions[] = {"skip",        "extra",      "oversized", "failAfter",
                                     "delayBefore", "delayAfter", "exitAfter", "hangAfter"};

} // namespace

namespace kotest {

void setServerBlocks(const std::vector<ServerBlock>& blocks) {
    // An empty list still sets the variable, to empty text, which reads back as no controls.
    std::string text;
    for (const ServerBlock& block : blocks) {
        if (!text.empty())
            text += ',';
        // Call 2, block 3, the action with value 1 and a delay count of 50 give "2:3:extra:50".
        text += std::to_string(block.call) + ':' + std::to_string(block.block) + ':' +
                kBlockActions[static_cast<int>(block.action)] + ':' +
                std::to_string(block.delay.count());
    }
    ::setenv(kBlocksVariable, text.c_str(), 1);
}

void setServerFillerBlocks(int count, std::uint32_t bytes) {
    const std::string text = std::to_string(count) + ':' + std::to_string(bytes);
    ::setenv(kFillerVariable, text.c_str(), 1);
}

void setServerCloudMapping(bool cloud) {
    ::setenv(kCloudVariable, cloud ? "1" : "0", 1);
}

} // namespace kotest

namespace modelserver {

std::vector<kotest::ServerBlock> serverBlocksFromEnvironment() {
    std::vector<kotest::ServerBlock> blocks;
    const char* value = std::getenv(kBlocksVariable);
    // An unset variable becomes an empty stream, so the loop below does not run and the answer is
    // an empty list.
    std::istringstream items(value ? value : "");
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream fields(item);
        std::string call, block, action, delay;
        // A field missing at the end of an item leaves its string empty, and an empty number reads
        // as 0 below.
        for (std::string* field : {&call, &block, &action, &delay})
            std::getline(fields, *field, ':');
        kotest::ServerBlock control;
        bool known = false;
        for (std::size_t i = 0; i < std::size(kBlockActions); ++i) {
            if (action == kBlockActions[i]) {
                control.action = static_cast<kotest::BlockAction>(i);
                known = true;
            }
        }
        // An unknown action name drops this item alone; the items after it are still read.
        if (!known)
            continue;
        control.call = std::atoi(call.c_str());
        control.block = std::atoi(block.c_str());
        control.delay = std::chrono::milliseconds(std::atoll(delay.c_str()));
        blocks.push_back(control);
    }
    return blocks;
}

FillerBlocks fillerBlocksFromEnvironment() {
    const char* value = std::getenv(kFillerVariable);
    FillerBlocks filler;
    if (!value)
        return filler;
    std::istringstream fields(value);
    std::string count, bytes;
    std::getline(fields, count, ':');
    std::getline(fields, bytes, ':');
    // A negative count becomes 0: "-3:100" gives a count of 0 and 100 bytes.
    filler.count = std::max(0, std::atoi(count.c_str()));
    filler.bytes = static_cast<std::uint32_t>(std::strtoul(bytes.c_str(), nullptr, 10));
    return filler;
}

bool cloudMappingFromEnvironment() {
    const char* value = std::getenv(kCloudVariable);
    // Only the exact text "1" turns this on; an unset variable or other text means false.
    return value && std::string(value) == "1";
}

// resetModelServer calls this, so that servers started later do not inherit the controls of an
// earlier test.
void resetServerBlocks() {
    ::unsetenv(kBlocksVariable);
    ::unsetenv(kFillerVariable);
    ::unsetenv(kCloudVariable);
}

} // namespace modelserver
