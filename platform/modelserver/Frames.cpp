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

// Waits for each piece at most until the deadline, however slowly the bytes come.
bool receiveAll(int fd, void* data, std::size_t size, Deadline deadline) {
    auto* bytes = static_cast<char*>(data);
    while (size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, POLLIN, 0};
        const int ready =
            ::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = ::recv(fd, bytes, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t sizeAt(const std::uint8_t* bytes) {
    std::uint32_t size = 0;
    std::memcpy(&size, bytes, sizeof size);
    return size;
}

} // namespace

bool sendFrame(int fd, const std::vector<std::uint8_t>& body) {
    if (body.size() > kMaxFrame)
        return false;
    const auto size = static_cast<std::uint32_t>(body.size());
    return sendAll(fd, &size, sizeof size) && sendAll(fd, body.data(), body.size());
}

bool receiveFrame(int fd, std::vector<std::uint8_t>& body, Deadline deadline) {
    std::uint8_t head[sizeof(std::uint32_t)];
    if (!receiveAll(fd, head, sizeof head, deadline))
        return false;
    const std::uint32_t size = sizeAt(head);
    if (size > kMaxFrame)
        return false;
    body.resize(size);
    return receiveAll(fd, body.data(), size, deadline);
}

void FrameAssembler::append(const std::uint8_t* data, std::size_t size) {
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(mUsed));
    mUsed = 0;
    mBuffer.insert(mBuffer.end(), data, data + size);
}

FrameAssembler::Result FrameAssembler::next(std::vector<std::uint8_t>& body) {
    const std::size_t available = mBuffer.size() - mUsed;
    if (available < sizeof(std::uint32_t))
        return Result::incomplete;
    const std::uint32_t size = sizeAt(mBuffer.data() + mUsed);
    if (size > kMaxFrame)
        return Result::malformed;
    if (available - sizeof(std::uint32_t) < size)
        return Result::incomplete;
    const auto begin = mBuffer.begin() + static_cast<std::ptrdiff_t>(mUsed + sizeof(std::uint32_t));
    body.assign(begin, begin + size);
    mUsed += sizeof(std::uint32_t) + size;
    return Result::frame;
}

bool readRequestHead(const std::vector<std::uint8_t>& body, RequestHead& head) {
    if (body.size() < kRequestHeadBytes)
        return false;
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
    return folder + name;
}

} // namespace modelserver
