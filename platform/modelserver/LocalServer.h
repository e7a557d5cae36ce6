#pragma once
// The serving side of the transport, run by the server program: it registers
// the class's endpoint, serves every connection until the last one closes (or
// the client process ends), and applies the scripted faults.

#include "modelserver/testing.h"

#include "win/Com.h"

#include <sys/types.h>

namespace modelserver {

// The class object must be registered with CoRegisterClassObject. Answers the
// process exit code.
int runLocalServer(REFCLSID clsid, const std::vector<kotest::ServerFault>& faults);

// The server also ends when this process ends (the client told its id).
void watchClientProcess(pid_t pid);

} // namespace modelserver
