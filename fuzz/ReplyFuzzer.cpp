// Feeds arbitrary replies to the COM client's reply readers. A drawing
// manager and an application object of the fuzzer's own stand where the
// server would: every out argument of a call (VARIANTs, string arrays,
// strings, bools and values) is decoded from the input with the transport's
// own decoder, or built from a compact description that makes odd shapes
// common (a declared type that disagrees with the elements, bounds at the
// ends of their range). The first byte picks the client operation and the
// way replies are read, the second the answer of the server method.
//
// The readers must stay inside what they were given, and an operation that
// fails, or keeps its success without a reply, leaves its record as it was.

#include "server/BrkDrawingManagerCOM.h"

#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"
#include "modelserver/Wire.h"
#include "server/kobk/ListRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

// The input bytes, read front to back; zeros once they run out.
class Bytes {
public:
    // Borrows the input; the pointer and the count move together as bytes are taken.
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mLeft(size) {}
    template <class T>
    T take() {
        // Zeroed first, so a short input fills the low addresses and leaves the rest zero: with
        // the single byte 05 left, a four-byte take gives 5 on a little-endian machine. The type
        // must be trivially copyable.
        T value{};
        const std::size_t n = std::min(sizeof value, mLeft);
        std::memcpy(&value, mData, n);
        mData += n;
        mLeft -= n;
        return value;
    }
    const std::uint8_t* data() const { return mData; }
    std::size_t left() const { return mLeft; }
    void skip(std::size_t n) {
        // Clamped, or the unsigned count would wrap round and later reads would leave the input.
        n = std::min(n, mLeft);
        mData += n;
        mLeft -= n;
    }

private:
    const std::uint8_t* mData;
    std::size_t mLeft;
};

// Replies described compactly, so that odd shapes come often: a declared
// type, the array's own element type, its lower bound, its element count
// and its contents, in any combination, matching or not.
class ShapedReplies {
public:
    explicit ShapedReplies(Bytes& in) : mIn(in) {}

    // Returns true in every case, so that fill can use it in place of the wire reader's variant.
    bool variant(VARIANT* out) {
        static const VARTYPE kDeclared[] = {VT_EMPTY, VT_ARRAY | VT_UI1, VT_ARRAY | VT_BSTR,
                                            VT_ARRAY | VT_I4};
        const std::uint8_t pick = mIn.take<std::uint8_t>();
        // Picks 0 to 3 choose from the table; a higher one takes the next two bytes as the raw
        // type.
        out->vt = pick < std::size(kDeclared) ? kDeclared[pick] : mIn.take<VARTYPE>();
        // The array draws its own element type, whatever was declared here: bytes 01 01 declare
        // VT_UI1 elements but build an array of VT_BSTR.
        if (out->vt & VT_ARRAY)
            out->parray = array();
        else if (out->vt == VT_BSTR)
            out->bstrVal = bstr();
        else
            out->ullVal = mIn.take<std::uint64_t>();
        return true;
    }

    SAFEARRAY* array() {
        static const VARTYPE kElements[] = {VT_UI1, VT_BSTR, VT_I4, VT_UI8};
        static const LONG kLower[] = {0, 1, -1, std::numeric_limits<LONG>::max(),
                                      std::numeric_limits<LONG>::min()};
        // 0xFF means no array at all, so a variant can declare an array and carry a null pointer.
        // Other values pick the element type by remainder: 5 gives VT_BSTR.
        const std::uint8_t kind = mIn.take<std::uint8_t>();
        if (kind == 0xFF)
            return nullptr;
        const VARTYPE vt = kElements[kind % std::size(kElements)];
        const std::uint8_t lowerPick = mIn.take<std::uint8_t>();
        // The bounds at the ends of the LONG range make a client's arithmetic on lower bound plus
        // count overflow if it is done in LONG.
        const LONG lower = lowerPick < std::size(kLower) ? kLower[lowerPick] : mIn.take<LONG>();
        const ULONG count = mIn.take<std::uint8_t>();
        SAFEARRAY* made = SafeArrayCreateVector(vt, lower, count);
        if (!made)
            return nullptr;
        if (vt == VT_BSTR) {
            // An odd byte gives a string, an even one a null element. The strings are real
            // allocations because SafeArrayDestroy frees the elements of a VT_BSTR array.
            for (ULONG i = 0; i < count; ++i)
                static_cast<BSTR*>(made->pvData)[i] =
                    mIn.take<std::uint8_t>() & 1 ? bstr() : nullptr;
        } else if (count) {
            // Limited to what is left of the input: three VT_UI8 elements ask for 24 bytes, but
            // with 10 left just 10 are copied and the tail stays as the array was created.
            const std::size_t bytes = std::min<std::size_t>(count * made->cbElements, mIn.left());
            std::memcpy(made->pvData, mIn.data(), bytes);
            mIn.skip(bytes);
        }
        return made;
    }

    BSTR bstr() {
        // Counts in two-byte units, so half the bytes left is the limit on what the length byte
        // may ask for.
        const std::size_t units = std::min<std::size_t>(mIn.take<std::uint8_t>(), mIn.left() / 2);
        std::vector<OLECHAR> text(units);
        for (OLECHAR& unit : text)
            unit = mIn.take<OLECHAR>();
        // The length is passed explicitly, so NULs inside the text survive. Zero units give an
        // empty string, not a null one.
        return SysAllocStringLen(text.data(), static_cast<UINT>(units));
    }

private:
    Bytes& mIn;
};

// Decodes the out arguments of one call from the input, in argument order:
// with the transport's decoder, or shaped as above.
class ScriptedReplies {
public:
    // Has to run before an operation, since the fills dereference both optionals. Both readers
    // start at the same byte, and the shaped flag decides which of them advances.
    void start(const std::uint8_t* data, std::size_t size, HRESULT answer, bool shaped) {
        mBytes.emplace(data, size);
        mReader.emplace(data, size);
        mShaped = shaped;
        mAnswer = answer;
    }

    // The comma fold runs from left to right, which keeps decoding in argument order. Out
    // arguments are filled even when the answer is a failure, so the client is tested on ignoring
    // them. A later call in the same operation goes on where this one stopped.
    template <class... A>
    HRESULT answer(A... arguments) {
        (fill(arguments), ...);
        return mAnswer;
    }

private:
    // Inputs: values, strings and records sent in.
    template <class T>
    requires(!std::is_pointer_v<T>) void fill(T) {}
    // A BSTR is a pointer to a character type, so without this overload the arithmetic one below
    // would match and write into a string the client sent in.
    void fill(BSTR) {}
    void fill(const VARIANT*) {}
    void fill(VARIANT* reply) {
        VARIANT read;
        VariantInit(&read);
        // Decoded into a local first, so a wire decoding that fails leaves the client's variant
        // untouched.
        if (!(mShaped ? ShapedReplies(*mBytes).variant(&read) : mReader->variant(&read)))
            return;
        // A null out pointer still uses up its bytes, which keeps the following arguments in step;
        // the decoded value then has to be freed here.
        if (!reply) {
            VariantClear(&read);
            return;
        }
        // The old content is released, then the plain copy hands over ownership, so the local must
        // not be cleared afterwards.
        VariantClear(reply);
        *reply = read;
    }
    void fill(SAFEARRAY** reply) {
        // Stays true for shaped arrays. It tells a failed decoding from a null array, which is a
        // valid reply and gets stored.
        bool ok = true;
        SAFEARRAY* read = mShaped ? ShapedReplies(*mBytes).array() : mReader->safeArray(&ok);
        if (!reply || !ok) {
            if (read)
                SafeArrayDestroy(read);
            return;
        }
        if (*reply)
            SafeArrayDestroy(*reply);
        *reply = read;
    }
    void fill(BSTR* reply) {
        BSTR read = mShaped ? ShapedReplies(*mBytes).bstr() : mReader->bstr();
        // A null string is no sign of failure, so the reader itself is asked. SysFreeString
        // accepts null, so neither call to it needs a test.
        if (!reply || (!mShaped && mReader->failed())) {
            SysFreeString(read);
            return;
        }
        SysFreeString(*reply);
        *reply = read;
    }
    // Object pointers are left as they are and take no bytes from the input.
    void fill(IUnknown**) {}
    template <class T>
    requires std::is_arithmetic_v<T>
    void fill(T* value) {
        // Read before the pointer is tested, so a null out argument does not shift the ones after
        // it. A shaped value past the end of the input is stored as zero, while a failed wire read
        // stores nothing.
        const T read = mShaped ? mBytes->take<T>() : mReader->pod<T>();
        if (value && (mShaped || !mReader->failed()))
            *value = read;
    }

    std::optional<Bytes> mBytes;
    std::optional<modelserver::WireReader> mReader;
    bool mShaped = false;
    HRESULT mAnswer = S_OK;
};

// One script shared by the entry point, which loads it, and the two server objects, which draw on
// it. Function-local, so it is built at first use.
ScriptedReplies& replies() {
    static ScriptedReplies scripted;
    return scripted;
}

// The reference counting of an object that lives as long as the fuzzer.
template <class Interface>
class Unowned : public Interface {
public:
    // Clears the out pointer along with the refusal, as COM requires.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts that do not reach zero, so a client's references have no effect on these static
    // objects.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
};

// Every method answers from the input; nothing is kept.
class ScriptedManager final : public Unowned<IKoBkDrawingManager> {
public:
// The method list applies this macro to generate an override per method. The args parameter brings
// its own parentheses, so "answer args" expands to a call with the method's parameters.
#define KORV_FUZZ_METHOD(position, name, params, args)                                             \
    HRESULT name params override {                                                                 \
        return replies().answer args;                                                              \
    }
    KOBK_DRAWING_MANAGER_METHODS(KORV_FUZZ_METHOD)
#undef KORV_FUZZ_METHOD
};

// Just the install folder and the model list answer from the script; the other methods return
// E_NOTIMPL and use no input.
class ScriptedApplication final : public Unowned<IKoBkServerApplication> {
public:
    HRESULT reserved3() override { return E_NOTIMPL; }
    HRESULT reserved4() override { return E_NOTIMPL; }
    HRESULT reserved5() override { return E_NOTIMPL; }
    HRESULT reserved6() override { return E_NOTIMPL; }
    HRESULT createDrawingManager(BSTR, IUnknown**) override { return E_NOTIMPL; }
    HRESULT getInstallFolder(BSTR* folder) override { return replies().answer(folder); }
    HRESULT ensureReady() override { return E_NOTIMPL; }
    HRESULT launch() override { return E_NOTIMPL; }
    HRESULT exchangeProcessIds(ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT getExpModelList(BSTR name, VARIANT* list) override {
        return replies().answer(name, list);
    }
    HRESULT getProjectCollection(IUnknown**) override { return E_NOTIMPL; }
};

// A failed read, or a success that brought no reply, writes nothing.
template <class Record>
void expectKept(HRESULT hr, const Record& read, const Record& sentinel) {
    // A success with a reply passes unchecked, since the record may then hold anything. The
    // no-reply code is tested by name because FAILED does not cover a success code.
    if ((FAILED(hr) || hr == kBrkNoReply) && !(read == sentinel))
        __builtin_trap();
}

// Gives both the record handed to the client and the one it is compared with, so the two start
// equal.
kobk::ViewData sentinelView() {
    kobk::ViewData data;
    data.scale = 7.0;
    data.member = L"kept";
    return data;
}

using Operation = std::function<void(BrkDrawingManagerCOM&)>;

// The first input byte selects by position, so inserting, removing or moving an entry changes what
// stored inputs run.
const std::vector<Operation>& operations() {
    static const std::vector<Operation> all = {
        [](BrkDrawingManagerCOM& c) {
            kobk::ViewData data = sentinelView();
            // The record is bound by reference, so the comparison sees its state after the call,
            // in whatever order the arguments are evaluated.
            expectKept(c.getDrawingViewDataById(1, 2, true, data, nullptr), data, sentinelView());
        },
        [](BrkDrawingManagerCOM& c) {
            KoGePoint3d low(-1, -1, -1), high(1, 1, 1);
            KoString message;
            const HRESULT hr = c.createViewShadedImage(1, 2, 0, 96, KoString(L"x.kimg"), &low,
                                                       &high, &message, nullptr);
            if (SUCCEEDED(hr))
                expectKept(hr, low, KoGePoint3d(-1, -1, -1));
        },
        [](BrkDrawingManagerCOM& c) {
            KoGePoint3d low(-1, -1, -1), high(1, 1, 1);
            expectKept(c.getModelBBox(1, 2, &low, &high, nullptr), low, KoGePoint3d(-1, -1, -1));
        },
        [](BrkDrawingManagerCOM& c) {
            KoGePoint3d eye(-1, -1, -1), target;
            KoGeVector3d up;
            // The eye stands for the whole reply; the target and the up vector are passed but not
            // compared.
            expectKept(c.setViewCameraInfo(1, 2, 3, KoGePoint3d(), &eye, &target, &up, nullptr),
                       eye, KoGePoint3d(-1, -1, -1));
        },
        [](BrkDrawingManagerCOM& c) {
            KoGePoint2d centre(-1, -2);
            expectKept(c.getViewCenterPoint(1, 2, &centre, nullptr), centre, KoGePoint2d(-1, -2));
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::KoDbModelRepInfos infos;
            infos.activeDesignView = L"kept";
            const kobk::KoDbModelRepInfos sentinel = infos;
            expectKept(c.getModelRepInfos(KoString(L"a"), infos, nullptr), infos, sentinel);
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::ViewSourceDocInfo info;
            info.defaultMember = L"kept";
            const kobk::ViewSourceDocInfo sentinel = info;
            expectKept(c.getViewSourceDocInfo(KoString(L"a"), info, nullptr), info, sentinel);
        },
        [](BrkDrawingManagerCOM& c) {
            KoArray<KoString> names;
            // The result is not compared: this entry, like others without expectKept, tests that
            // decoding stays within the reply.
            c.getOutOfDateReferences(1, kobk::IdList{2}, names, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::QSKVersion version{3, 4};
            expectKept(c.getBrkQSKVersion(version, nullptr), version, kobk::QSKVersion{3, 4});
        },
        [](BrkDrawingManagerCOM& c) {
            GUID guid{1, 2, 3, {4}};
            expectKept(c.getBodyRevisionGuid(1, 2, 3, 4, &guid, nullptr), guid, GUID{1, 2, 3, {4}});
        },
        [](BrkDrawingManagerCOM& c) {
            KoGeCurve3d* curve = nullptr;
            c.getCurve(1, 2, 3, &curve, nullptr);
            // The caller owns the curve. It is still null if the client set nothing, and deleting
            // null does nothing.
            delete curve;
        },
        [](BrkDrawingManagerCOM& c) {
            std::uint64_t value = 5;
            std::vector<std::int32_t> ids{1, 2};
            const HRESULT hr = c.getEdgeIds(1, 2, 3, &value, ids, nullptr);
            // Both outputs are held to the same result, so a failure after one of them was written
            // is caught too.
            expectKept(hr, ids, std::vector<std::int32_t>{1, 2});
            expectKept(hr, value, std::uint64_t{5});
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::ViewEnums::EViewStyle style{5};
            c.setBodyHiddenLines(1, 2, kobk::IdList{3}, true, false, style, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::ViewEnums::EConstraintStatus status{9};
            expectKept(c.getCurveConstraintStatus(1, 2, 3, &status, nullptr), status,
                       kobk::ViewEnums::EConstraintStatus{9});
        },
        [](BrkDrawingManagerCOM& c) {
            bool reversed = true;
            expectKept(c.reverseSectionViewCutter(1, 2, &reversed, nullptr), reversed, true);
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::HoleFeatureData data;
            data.name = L"kept";
            const kobk::HoleFeatureData sentinel = data;
            expectKept(c.getHoleFeatureData(1, 2, 3, kobk::DVO::EdgeInfo(), data, nullptr), data,
                       sentinel);
        },
        [](BrkDrawingManagerCOM& c) {
            kobk::ThreadFeatureData data;
            data.threadType = L"kept";
            const kobk::ThreadFeatureData sentinel = data;
            expectKept(c.getThreadFeatureData(1, 2, 3, kobk::DVO::EdgeInfo(), data, nullptr), data,
                       sentinel);
        },
        [](BrkDrawingManagerCOM& c) {
            std::uint32_t setting = 77;
            expectKept(c.getViewStandardSetting(1, &setting, nullptr), setting, std::uint32_t{77});
        },
        [](BrkDrawingManagerCOM& c) {
            // One element rather than none, so that clearing the list on failure counts as a
            // change.
            std::vector<kobk::DrawingReference> references(1);
            const auto sentinel = references;
            expectKept(c.getDrawingReferences(1, kobk::DocumentIdList{2}, references, nullptr),
                       references, sentinel);
        },
        [](BrkDrawingManagerCOM& c) {
            KoArray<KoString> files;
            c.getFilesEnumerator(1, files, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            // The list starts with an entry, so the client also meets a target that is not empty.
            kobk::IdList views{42};
            c.getDrawingViews(1, 2, views, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            KoString name(L"kept");
            bool flag = true;
            expectKept(c.getActiveBrkProject(&name, &flag, nullptr), name, KoString(L"kept"));
        },
        [](BrkDrawingManagerCOM& c) {
            KoString full(L"in");
            c.getFullDocumentName(KoString(L"a"), KoString(L"b"), full, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            CStringArray names;
            c.getBrkProjectFullNameCollection(names, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            KoArray<CString> models;
            c.getExpModelList(KoString(L"x"), models);
        },
        [](BrkDrawingManagerCOM& c) {
            KoString folder;
            c.getServerInstallFolder(&folder);
        },
        [](BrkDrawingManagerCOM& c) {
            KoString member;
            c.getMemberFile(KoString(L"a"), KoString(L"b"), KoString(L"c"), &member, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            // These calls share one script and one answer: each call that reaches the manager
            // decodes from where the previous one stopped.
            bool host = false, valid = false, mode = false, resolved = false;
            c.isVornDWG(1, &host, nullptr);
            c.isValidSketchForSectionView(KoArray<KoGeCurve3d*>(), &valid, nullptr);
            c.getServerMode(&mode, nullptr);
            c.isDrawingViewResolved(1, 2, &resolved, nullptr);
        },
        [](BrkDrawingManagerCOM& c) {
            std::uint64_t view = 0;
            std::int32_t version = 0;
            double scale = 0.0;
            c.copyView(1, 2, 3, &view, nullptr);
            c.getDrawingDocVersion(1, &version, nullptr);
            c.getViewScale(1, 2, &scale, nullptr);
        },
    };
    return all;
}

// The server method's answer: success, the server's own conditions, or the
// input's four bytes. The client's own no-reply code is no server answer.
HRESULT answerFrom(const std::uint8_t*& data, std::size_t& size) {
    // The last two codes differ in the top bit alone, which makes the first a failure and the
    // second a success.
    static const HRESULT kAnswers[] = {S_OK, S_FALSE, E_FAIL, static_cast<HRESULT>(0x80041389u),
                                       static_cast<HRESULT>(0x00041389u)};
    if (size == 0)
        return S_OK;
    const std::uint8_t pick = *data++;
    --size;
    if (pick < std::size(kAnswers))
        return kAnswers[pick];
    // Too few bytes for a raw code: the answer is success, and the bytes left stay available to
    // the replies.
    if (size < 4)
        return S_OK;
    std::uint32_t raw = 0;
    // Copied in memory order: on a little-endian machine, bytes 05 40 00 80 after a pick of 9 give
    // 0x80004005.
    std::memcpy(&raw, data, 4);
    data += 4;
    size -= 4;
    // Passing the no-reply code on would make expectKept demand an untouched record although a
    // reply had been decoded, and trap on a client that did nothing wrong.
    return static_cast<HRESULT>(raw) == kBrkNoReply ? S_OK : static_cast<HRESULT>(raw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScriptedManager manager;
    static ScriptedApplication application;
    // Constructed after the two objects it points to, so it is destroyed before them at exit.
    static BrkDrawingManagerCOM client;
    // A static initialiser, so the client is connected once and keeps its connection for later
    // inputs.
    static const bool wired = [] {
        client.setDrawingManager(win::ComPtr<IKoBkDrawingManager>(&manager));
        client.setServerApplication(&application);
        return true;
    }();
    if (!wired || size == 0)
        return 0;
    // The top bit of the first byte chooses shaped replies over wire images.
    const bool shaped = (data[0] & 0x80) != 0;
    // The low seven bits choose the operation by remainder. With the 29 entries above, 0x9E means
    // shaped replies and 30 % 29 = 1, the shaded image call.
    const Operation& operation = operations()[(data[0] & 0x7F) % operations().size()];
    ++data;
    --size;
    // The order matters: the operation byte is dropped first, the answer then takes its bytes, and
    // the script must be loaded with the remainder before the operation runs.
    const HRESULT answer = answerFrom(data, size);
    replies().start(data, size, answer, shaped);
    operation(client);
    return 0;
}
