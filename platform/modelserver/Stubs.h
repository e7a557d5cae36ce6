#pragma once
// The server's stubs of its two interfaces: the arguments of the method at a
// position read from the request, the method called, its in/out values
// written for the reply.

#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"
#include "modelserver/Marshal.h"

namespace modelserver {

// E_NOTIMPL for a position the interface has no method at; RPC_X_BAD_STUB_DATA
// for arguments that are not those of the method. With a script, the call is
// logged and its reply shaped as scripted.
HRESULT dispatchApplication(IKoBkServerApplication* app, std::uint16_t position, WireReader& in,
                            WireWriter& out, ObjectMapper& mapper, StubScript* script);
HRESULT dispatchDrawingManager(IKoBkDrawingManager* manager, std::uint16_t position, WireReader& in,
                               WireWriter& out, ObjectMapper& mapper, StubScript* script);

} // namespace modelserver
