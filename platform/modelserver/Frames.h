#pragma once
// Framing on the transport's stream socket. A request is {u32 body bytes,
// u64 object id, u16 method position, arguments}; a reply is {u32 body bytes,
// i32 HRESULT, in/out values}.

#include "win/Com.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace modelserver {

// Object id 0 with position 0 asks for the server's class object.
inline constexpr std::uint16_t kQueryInterface = 0;
// On another apartment's connection: a reference of its own to an object.
inline constexpr std::uint16_t kAttach = 1;
inline constexpr std::uint16_t kRelease = 2;

bool sendFrame(int fd, const std::vector<std::uint8_t>& body);
// False on a closed peer, a time-out or a frame larger than the limit.
bool receiveFrame(int fd, std::vector<std::uint8_t>& body);

// Where servers of a class register: a symbolic link to the serving socket.
std::string classEndpoint(const std::string& folder, const GUID& clsid);

} // namespace modelserver
