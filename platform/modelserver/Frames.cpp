/*
 * Sends and receives length-prefixed frames over a stream socket. On the sending side beginFrame
 * must come before the contents are written and sendFrame after them, since the length is known
 * only then. One receiving path, receiveFrame, waits for a single frame until a deadline; the
 * other, FrameAssembler, never touches a socket and cuts frames from bytes its caller appends.
 * Both reject a length above kMaxFrame before making room for a body.
 */
#include "modelserver/Frames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace modelserver {

namespace {

// A send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return instead of a SIGPIPE that would end the process. A send
// time-out set on the socket also ends here as false.
bool sendAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size) {
        const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Waits until the deadline for bytes to read; false when none came.
bool waitReadable(int fd, Deadline deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, POLLIN, 0};
        const int ready =
            ::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        // A hang-up or socket error counts as ready too; the recv that follows reports it.
        return ready > 0;
    }
}

// Takes at least `least` and at most `most` bytes, each piece before the
// deadline, however slowly they come; the count taken, or -1. With
// blockFirst the first read waits in the socket itself.
ssize_t receiveBetween(int fd, void* data, std::size_t least, std::size_t most, Deadline deadline,
                       bool blockFirst) {
    auto* bytes = static_cast<char*>(data);
    std::size_t got = 0;
    bool block = blockFirst;
    while (got < least) {
        if (!block && !waitReadable(fd, deadline))
            return -1;
        const ssize_t piece = ::recv(fd, bytes + got, most - got, block ? 0 : MSG_DONTWAIT);
        block = false;
        if (piece < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (piece <= 0)
            return -1;
        got += static_cast<std::size_t>(piece);
    }
    return static_cast<ssize_t>(got);
}

// The bytes may lie at any alignment, hence the copy instead of a cast. The length is in the
// host's byte order, as sendFrame writes it.
std::uint32_t sizeAt(const std::uint8_t* bytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes, sizeof size);
    return size;
}

} // namespace

void beginFrame(WireWriter& frame) {
    frame.pod<std::uint32_t>(0);
}

bool sendFrame(int fd, WireWriter& frame) {
    const std::size_t body = frame.size() - sizeof(std::uint32_t);
    if (body > kMaxFrame)
        return false;
    const auto size = static_cast<std::uint32_t>(body);
    frame.overwrite(0, &size, sizeof size);
    return sendAll(fd, frame.data().data(), frame.size());
}

bool receiveFrame(int fd, std::vector<std::uint8_t>& body, Deadline deadline) {
    constexpr std::size_t kHead = sizeof(std::uint32_t);
    std::uint8_t first[4096];
    const ssize_t got = receiveBetween(fd, first, kHead, sizeof first, deadline, true);
    if (got < 0)
        return false;
    const std::uint32_t size = sizeAt(first);
    const std::size_t came = static_cast<std::size_t>(got) - kHead;
    // Bytes past the frame would be lost with the local buffer, so they fail the call. A 12-byte
    // body that arrives whole gives got 16 and came 12, and no second read follows.
    if (size > kMaxFrame || came > size)
        return false;
    body.resize(size);
    if (came > 0)
        std::memcpy(body.data(), first + kHead, came);
    return came == size ||
           receiveBetween(fd, body.data() + came, size - came, size - came, deadline, false) >= 0;
}

void FrameAssembler::append(const std::uint8_t* data, std::size_t size) {
    // Consumed frames are removed here and not in next, so taking several frames from one read
    // moves no bytes.
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(mUsed));
    mUsed = 0;
    mBuffer.insert(mBuffer.end(), data, data + size);
}

FrameAssembler::Result FrameAssembler::next(std::vector<std::uint8_t>& body) {
    const std::size_t available = mBuffer.size() - mUsed;
    if (available < sizeof(std::uint32_t))
        return Result::incomplete;
    const std::uint32_t size = sizeAt(mBuffer.data() + mUsed);
    // Checked before waiting for the body, so an oversized frame is never gathered.
    if (size > kMaxFrame)
        return Result::malformed;
    if (available - sizeof(std::uint32_t) < size)
        return Result::incomplete;
    const auto begin = mBuffer.begin() + static_cast<std::ptrdiff_t>(mUsed + sizeof(std::uint32_t));
    body.assign(begin, begin + size);
    // With a 10-byte body and 2 bytes of the next frame buffered, 16 are available; mUsed advances
    // by 14 and the next call finds 2, too few for a length.
    mUsed += sizeof(std::uint32_t) + size;
    return Result::frame;
}

bool readRequestHead(const std::vector<std::uint8_t>& body, RequestHead& head) {
    if (body.size() < kRequestHeadBytes)
        return false;
    // Fields are copied one by one because the wire packs them into 10 bytes, while the struct has
    // padding.
    std::memcpy(&head.objectId, body.data(), sizeof head.objectId);
    std::memcpy(&head.position, body.data() + sizeof head.objectId, sizeof head.position);
    return true;
}

std::string classEndpoint(const std::string& folder, const GUID& clsid, pid_t launcher) {
    char name[96];
    std::snprintf(name, sizeof name, "class-%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x.%ld",
                  clsid.Data1, clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6],
                  clsid.Data4[7], static_cast<long>(launcher));
    // No separator is added, so the folder must end with one.
    return folder + name;
}

} // namespace modelserver
