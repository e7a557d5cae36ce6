/*
 * Maps the method position in a request to a member function and lets invokeStub carry out the
 * call. Both dispatchers only choose: the reader, writer, mapper and script pass through
 * untouched, and the HRESULT comes back as invokeStub gave it.
 */
#include "modelserver/Stubs.h"

namespace modelserver {

HRESULT dispatchApplication(IKoBkServerApplication* app, std::uint16_t position, WireReader& in,
                            WireWriter& out, ObjectMapper& mapper, StubScript* script) {
    using I = IKoBkServerApplication;
    // Positions 3 to 6 are the interface's reserved methods and get E_NOTIMPL here without being
    // called.
    switch (position) {
    case 7:
        return invokeStub(app, &I::createDrawingManager, in, out, mapper, script);
    case 8:
        return invokeStub(app, &I::getInstallFolder, in, out, mapper, script);
    case 9:
        return invokeStub(app, &I::ensureReady, in, out, mapper, script);
    case 10:
        return invokeStub(app, &I::launch, in, out, mapper, script);
    case 11:
        return invokeStub(app, &I::exchangeProcessIds, in, out, mapper, script);
    case 12:
        return invokeStub(app, &I::getExpModelList, in, out, mapper, script);
    case 13:
        return invokeStub(app, &I::getProjectCollection, in, out, mapper, script);
    default:
        return E_NOTIMPL;
    }
}

HRESULT dispatchDrawingManager(IKoBkDrawingManager* manager, std::uint16_t position, WireReader& in,
                               WireWriter& out, ObjectMapper& mapper, StubScript* script) {
    switch (position) {
#define KOBK_STUB_CASE(pos, name, params, args)                                                    \
    case pos:                                                                                      \
        return invokeStub(manager, &IKoBkDrawingManager::name, in, out, mapper, script);
        // The method list expands to one case per entry, so two entries with the same position
        // would not compile.
        KOBK_DRAWING_MANAGER_METHODS(KOBK_STUB_CASE)
#undef KOBK_STUB_CASE
    default:
        return E_NOTIMPL;
    }
}

} // namespace modelserver
