#pragma once
// Test control of the stand-in model server and its transport.

#include "win/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kotest {

enum class ServerInterface { startup, application, drawingManager };
enum class ServerAction {
    fail,  // the method answers E_FAIL without running
    exit,  // the process exits without answering
    hang,  // the process stops answering (and ends with its client)
    crash, // the process dies of a signal
};

// At the call-th call (from 1) of the method at the position. A startup fault
// acts before the server registers (position and call are not looked at).
struct ServerFault {
    ServerInterface where;
    int position = 0;
    int call = 1;
    ServerAction action = ServerAction::fail;
};

// Faults for the servers started from now on (they travel in the environment).
void setServerFaults(const std::vector<ServerFault>& faults);

// What becomes of the reply VARIANT or string array of a method after it ran.
enum class ReplyShape {
    asAnswered, // as the method wrote it
    noArray,    // VT_EMPTY, or a null string array
    emptyArray, // an array of no elements
    bytes,      // a byte array holding exactly `bytes`
    wrongType,  // an array of another element type (4-byte integers, or bytes for strings)
};

// At the call-th call (from 1) of the method at the position: the reply
// shaped, and the HRESULT replaced when setResult is true.
struct ServerReply {
    ServerInterface where = ServerInterface::drawingManager;
    int position = 0;
    int call = 1;
    bool setResult = false;
    HRESULT result = 0;
    ReplyShape shape = ReplyShape::asAnswered;
    std::vector<std::uint8_t> bytes;
};

// Replies for the servers started from now on (they travel in the environment).
void setServerReplies(const std::vector<ServerReply>& replies);

// Whether the servers started from now on keep the call log (they travel in
// the environment); off by default, since it costs every call a write.
void setServerCallLog(bool kept);
// Every call that the servers of this object namespace keeping the log served
// on the application object ("app") and the drawing manager ("dm"), in
// order: "<where> <position>" then each argument as the method received it: integers in decimal,
// doubles with 17 digits, strings in double quotes (UTF-8), records as "bytes:" and their hex
// image, an empty VARIANT as "empty", a null pointer as "null".
std::vector<std::string> serverCallLog();
// How long a call waits for its reply before the server counts as gone (default 60 s).
void setTransportTimeout(std::chrono::milliseconds timeout);
// How long the servers started from now on wait for the rest of a request
// frame once its first byte came, and for a reply to be taken (default 10 s).
void setServerFrameLimit(std::chrono::milliseconds limit);
// What becomes of one hidden-line block a server writes into the shared memory.
enum class BlockAction {
    skip,        // not written
    extra,       // written twice
    oversized,   // its count claims one byte more than the mapping holds; no bytes follow
    failAfter,   // written, then the call answers E_FAIL without writing more
    delayBefore, // written once `delay` has passed
    delayAfter,  // written, then `delay` passes before the next block or the reply
    exitAfter,   // written, then the process exits without answering
    hangAfter,   // written, then the process stops answering (and ends with its client)
};

// At the block-th block (from 1) of the call-th call (from 1) of the server
// that writes blocks (a new base, section, detail or projected view, a view
// update, a rotation, a sheet activation), counted from the server's start.
struct ServerBlock {
    int call = 1;
    int block = 1;
    BlockAction action = BlockAction::skip;
    std::chrono::milliseconds delay{0};
};

// Block controls for the servers started from now on (they travel in the environment).
void setServerBlocks(const std::vector<ServerBlock>& blocks);
// Every call of the servers started from now on that writes blocks writes,
// in place of its own, `count` blocks of `bytes` filler bytes, each made
// straight in the mapping (to measure the channel alone). A count of 0 turns
// it off.
void setServerFillerBlocks(int count, std::uint32_t bytes);
// The servers started from now on name their mapping as the channel of a
// cloud-model host: "Local_BriskenCorvaneIPC/" and the client's process id.
void setServerCloudMapping(bool cloud);

// No faults, no scripted replies, no block controls, the default time-out and
// frame limit; the call log and whether servers keep it stay as they are (the
// log belongs to the object namespace, the choice to the test run).
void resetModelServer();

} // namespace kotest

namespace modelserver {
// The faults in the environment of this process, as setServerFaults wrote them.
std::vector<kotest::ServerFault> serverFaultsFromEnvironment();
std::vector<kotest::ServerReply> serverRepliesFromEnvironment();
std::chrono::milliseconds serverFrameLimitFromEnvironment();
bool serverCallLogFromEnvironment();
// The file of the call log in this object namespace.
std::string callLogPath();
// The block controls in the environment of this process.
std::vector<kotest::ServerBlock> serverBlocksFromEnvironment();
struct FillerBlocks {
    int count = 0;
    std::uint32_t bytes = 0;
};
FillerBlocks fillerBlocksFromEnvironment();
bool cloudMappingFromEnvironment();
// Clears the block controls of the environment.
void resetServerBlocks();
} // namespace modelserver
