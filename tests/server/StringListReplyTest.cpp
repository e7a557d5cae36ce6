// String-list replies of unusual shape handed to the client by an application
// object of the test's own: an array declared as strings that holds bytes,
// and bounds that do not fit a 32-bit index, are refused without reading past
// the array.

#include "server/BrkDrawingManagerCOM.h"
#include "support/PlatformFixture.h"

#include "modelserver/IKoBkServerApplication.h"
#include "win/Utf16.h"

#include <functional>
#include <limits>

namespace {

// Answers getExpModelList with the VARIANT the test makes; nothing else.
class ScriptedApplication final : public IKoBkServerApplication {
public:
    explicit ScriptedApplication(std::function<void(VARIANT*)> reply) : mReply(std::move(reply)) {}

    // No other interface is offered; the out pointer is cleared because COM requires it to be null
    // on failure.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are kept but never delete the object, which lives on the test's stack.
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override { return --mReferences; }
    HRESULT reserved3() override { return E_NOTIMPL; }
    HRESULT reserved4() override { return E_NOTIMPL; }
    HRESULT reserved5() override { return E_NOTIMPL; }
    HRESULT reserved6() override { return E_NOTIMPL; }
    HRESULT createDrawingManager(BSTR, IUnknown**) override { return E_NOTIMPL; }
    HRESULT getInstallFolder(BSTR*) override { return E_NOTIMPL; }
    HRESULT ensureReady() override { return E_NOTIMPL; }
    HRESULT launch() override { return E_NOTIMPL; }
    HRESULT exchangeProcessIds(ULONG, ULONG*) override { return E_NOTIMPL; }
    // Answers S_OK whatever the reply put into the VARIANT, so a failure the test sees comes from
    // the client's own check of the array and not from the call.
    HRESULT getExpModelList(BSTR, VARIANT* list) override {
        mReply(list);
        return S_OK;
    }
    HRESULT getProjectCollection(IUnknown**) override { return E_NOTIMPL; }

    ULONG references() const { return mReferences; }

private:
    std::function<void(VARIANT*)> mReply;
    // Starts at 1 for the test's own reference; the count has to be back at 1 once the client has
    // let go.
    ULONG mReferences = 1;
};

// Makes a string array whose first index is lower. The elements are written straight into the
// storage, which is counted from 0 whatever the lower bound: with lower 5 and three texts, indexes
// 5 to 7 lie in slots 0 to 2. A null text becomes a null BSTR. The array owns the strings, and the
// caller has to pass it on or destroy it.
SAFEARRAY* names(LONG lower, std::initializer_list<const wchar_t*> texts) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, lower, static_cast<ULONG>(texts.size()));
    ULONG i = 0;
    for (const wchar_t* text : texts)
        static_cast<BSTR*>(array->pvData)[i++] = text ? win::allocBstr(text) : nullptr;
    return array;
}

// One reply and what the client makes of it: models lists only the names added behind those
// already in the caller's array, so it is empty for a refused reply.
struct ListCase {
    const char* name;
    std::function<void(VARIANT*)> reply;
    HRESULT result;
    std::vector<std::wstring> models;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class StringListReplyTest : public PlatformTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void TearDown() override {
        mClient.setServerApplication(nullptr);
        PlatformTest::TearDown();
    }
    BrkDrawingManagerCOM mClient;
};

// The entry put in beforehand shows two rules at once: names that are read are appended, and a
// refused reply leaves the caller's array as it was.
TEST_P(StringListReplyTest, ReadsOnlyWhatTheArrayHolds) {
    ScriptedApplication application(GetParam().reply);
    mClient.setServerApplication(&application);
    KoArray<CString> models;
    models.append(CString(L"kept"));
    EXPECT_EQ(mClient.getExpModelList(KoString(L"x"), models), GetParam().result);
    std::vector<std::wstring> read;
    for (int i = 0; i < models.length(); ++i)
        read.push_back(models[i].wide());
    std::vector<std::wstring> expected{L"kept"};
    expected.insert(expected.end(), GetParam().models.begin(), GetParam().models.end());
    EXPECT_EQ(read, expected);
    // Detaches the client while the application still exists, as it is a local of this test; the
    // count then shows that each reference taken was given back.
    mClient.setServerApplication(nullptr);
    EXPECT_EQ(application.references(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, StringListReplyTest,
    ::testing::Values(
        ListCase{"NamesFromAnyLowerBound",
                 [](VARIANT* v) {
                     // The indexes run from 5 to 7, so a loop from 0 would miss the strings. The
                     // null in the middle is skipped and not returned as an empty name: three
                     // elements give two models.
                     v->vt = VT_ARRAY | VT_BSTR;
                     v->parray = names(5, {L"a.kmodel", nullptr, L"b.kmodel"});
                 },
                 S_OK,
                 {L"a.kmodel", L"b.kmodel"}},
        ListCase{"BytesDeclaredAsStrings",
                 [](VARIANT* v) {
                     // The VARIANT's type promises strings, but the array holds three single
                     // bytes. Reading even one BSTR pointer would run past them, so the element
                     // type of the array itself has to be checked.
                     v->vt = VT_ARRAY | VT_BSTR;
                     v->parray = SafeArrayCreateVector(VT_UI1, 0, 3);
                 },
                 E_FAIL,
                 {}},
        ListCase{"StringsDeclaredAsBytes",
                 [](VARIANT* v) {
                     // The opposite mismatch: the array does hold strings, but the VARIANT's type
                     // says bytes, and that alone is enough for a refusal.
                     v->vt = VT_ARRAY | VT_UI1;
                     v->parray = names(0, {L"a.kmodel"});
                 },
                 E_FAIL,
                 {}},
        ListCase{
            "UpperBoundBeyondTheIndexRange",
            [](VARIANT* v) {
                v->vt = VT_ARRAY | VT_BSTR;
                // The lower bound is 2147483647, so the second element would have index
                // 2147483648, which a 32-bit LONG cannot hold.
                v->parray = names(std::numeric_limits<LONG>::max(), {L"a.kmodel", L"b.kmodel"});
            },
            E_FAIL,
            {}},
        ListCase{"NoArray", [](VARIANT* v) { v->vt = VT_ARRAY | VT_BSTR; }, E_FAIL, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
