#pragma once
// Test control of the stand-in model server and its transport.

#include <chrono>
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
// How long a call waits for its reply before the server counts as gone (default 60 s).
void setTransportTimeout(std::chrono::milliseconds timeout);
// No faults, the default time-out.
void resetModelServer();

} // namespace kotest

namespace modelserver {
// The faults in the environment of this process, as setServerFaults wrote them.
std::vector<kotest::ServerFault> serverFaultsFromEnvironment();
} // namespace modelserver
