#pragma once
// Framing on the transport's stream socket. A request is {u32 body bytes,
// u64 object id, u16 method position, arguments}; a reply is {u32 body bytes,
// i32 HRESULT, in/out values}. No body is longer than kMaxFrame.

#include "modelserver/Wire.h"
#include "win/Com.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace modelserver {

// Object id 0 with position 0 asks for the server's class object.
inline constexpr std::uint16_t kQueryInterface = 0;
// On another apartment's connection: a reference of its own to an object.
inline constexpr std::uint16_t kAttach = 1;
inline constexpr std::uint16_t kRelease = 2;

inline constexpr std::uint32_t kMaxFrame = 256u << 20;
inline constexpr std::size_t kRequestHeadBytes = sizeof(std::uint64_t) + sizeof(std::uint16_t);

using Deadline = std::chrono::steady_clock::time_point;

// A frame is written where its bytes are made: beginFrame leaves room for
// its length at the start of the writer, and sendFrame fills it in and sends
// the whole frame in one write. False for a body over the limit or a peer
// that takes no more.
void beginFrame(WireWriter& frame);
bool sendFrame(int fd, WireWriter& frame);
// One whole frame before the deadline; false on a closed peer, a time-out, a
// frame larger than the limit or bytes beyond the frame (a peer answers one
// request at a time). The first wait blocks in the socket, whose receive
// time-out the caller keeps within the deadline; a short reply then takes a
// single read.
bool receiveFrame(int fd, std::vector<std::uint8_t>& body, Deadline deadline);

// The server's side of one connection: bytes as they arrive, whole request
// frames as they are complete, so no connection waits for another's bytes.
class FrameAssembler {
public:
    enum class Result { incomplete, frame, malformed };

    void append(const std::uint8_t* data, std::size_t size);
    // The next whole frame's body; malformed for a frame over the limit (the
    // connection cannot be read on after it).
    Result next(std::vector<std::uint8_t>& body);
    // Bytes of a frame that is not complete yet.
    bool pending() const { return mUsed < mBuffer.size(); }

private:
    std::vector<std::uint8_t> mBuffer;
    std::size_t mUsed = 0;
};

// The head of a request body; false when it is too short for one.
struct RequestHead {
    std::uint64_t objectId = 0;
    std::uint16_t position = 0;
};
bool readRequestHead(const std::vector<std::uint8_t>& body, RequestHead& head);

// Where the server that a process started registers its class: a symbolic
// link to the serving socket, one per starting process.
std::string classEndpoint(const std::string& folder, const GUID& clsid, pid_t launcher);

} // namespace modelserver
