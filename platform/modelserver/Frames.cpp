#include "modelserver/Frames.h"

#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace modelserver {

namespace {
constexpr std::uint32_t kMaxFrame = 256u << 20;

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

bool receiveAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size) {
        const ssize_t got = ::recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}
} // namespace

bool sendFrame(int fd, const std::vector<std::uint8_t>& body) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return sendAll(fd, &size, sizeof size) && sendAll(fd, body.data(), body.size());
}

bool receiveFrame(int fd, std::vector<std::uint8_t>& body) {
    std::uint32_t size = 0;
    if (!receiveAll(fd, &size, sizeof size) || size > kMaxFrame)
        return false;
    body.resize(size);
    return receiveAll(fd, body.data(), size);
}

std::string classEndpoint(const std::string& folder, const GUID& clsid) {
    char name[64];
    std::snprintf(name, sizeof name, "class-%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x",
                  clsid.Data1, clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                  clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6],
                  clsid.Data4[7]);
    return folder + name;
}

} // namespace modelserver
