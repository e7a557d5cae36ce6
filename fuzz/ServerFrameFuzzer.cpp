// Feeds arbitrary bytes to the stand-in server's side of the transport, as a
// client would send them: they arrive in pieces (the first input byte picks
// the piece size), whole frames are taken apart into their head and their
// arguments, and the arguments are decoded for the method the head names, on
// the application object and on the drawing manager, by the same stubs the
// server runs (on objects that do nothing). Nothing may be read outside the
// frame, and nothing decoded may leak.

#include "modelserver/Frames.h"
#include "modelserver/Stubs.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace {

using namespace modelserver;

class NoObjects final : public ObjectMapper {
public:
    std::uint64_t exportObject(IUnknown*, const IID&) override { return 0; }
    IUnknown* importObject(std::uint64_t, const IID&) override { return nullptr; }
};

class QuietUnknown {
public:
    HRESULT queryInterface(void** object) {
        if (object)
            *object = nullptr;
        return E_NOINTERFACE;
    }
};

class QuietDrawingManager final : public IKoBkDrawingManager {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        return mUnknown.queryInterface(object);
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
#define KORV_QUIET_METHOD(position, name, params, args)                                            \
    HRESULT name params override {                                                                 \
        static_cast<void>(std::forward_as_tuple args);                                             \
        return S_OK;                                                                               \
    }
    KOBK_DRAWING_MANAGER_METHODS(KORV_QUIET_METHOD)
#undef KORV_QUIET_METHOD

private:
    QuietUnknown mUnknown;
};

class QuietApplication final : public IKoBkServerApplication {
public:
    HRESULT QueryInterface(REFIID, void** object) override {
        return mUnknown.queryInterface(object);
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT reserved3() override { return S_OK; }
    HRESULT reserved4() override { return S_OK; }
    HRESULT reserved5() override { return S_OK; }
    HRESULT reserved6() override { return S_OK; }
    HRESULT createDrawingManager(BSTR, IUnknown**) override { return S_OK; }
    HRESULT getInstallFolder(BSTR*) override { return S_OK; }
    HRESULT ensureReady() override { return S_OK; }
    HRESULT launch() override { return S_OK; }
    HRESULT exchangeProcessIds(ULONG, ULONG*) override { return S_OK; }
    HRESULT getExpModelList(BSTR, VARIANT*) override { return S_OK; }
    HRESULT getProjectCollection(IUnknown**) override { return S_OK; }

private:
    QuietUnknown mUnknown;
};

void decodeFrame(const std::vector<std::uint8_t>& frame) {
    RequestHead head;
    if (!readRequestHead(frame, head))
        return;
    static QuietApplication application;
    static QuietDrawingManager manager;
    NoObjects mapper;
    const auto arguments = [&] {
        return WireReader(frame.data() + kRequestHeadBytes, frame.size() - kRequestHeadBytes);
    };
    WireReader forApplication = arguments();
    WireWriter applicationReply;
    dispatchApplication(&application, head.position, forApplication, applicationReply, mapper,
                        nullptr);
    WireReader forManager = arguments();
    WireWriter managerReply;
    dispatchDrawingManager(&manager, head.position, forManager, managerReply, mapper, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = std::max<std::size_t>(1, data[0]);
    FrameAssembler frames;
    std::vector<std::uint8_t> frame;
    for (std::size_t at = 1; at < size; at += piece) {
        frames.append(data + at, std::min(piece, size - at));
        for (FrameAssembler::Result result;
             (result = frames.next(frame)) != FrameAssembler::Result::incomplete;) {
            if (result == FrameAssembler::Result::malformed)
                return 0; // the server drops the connection here
            decodeFrame(frame);
        }
    }
    return 0;
}
