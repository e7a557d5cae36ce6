#pragma once
// The per-document state on the stand-in host: documents opened through the
// document manager, the module's editor and document-manager reactors
// attached as start-up attaches them, and every state's request contexts and
// glyphs discarded after each test, as closing its document would.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEditor.h"
#include "kocore/KoGiTransientTesting.h"
#include "maintenance/KoCvBdrReactor.h"
#include "maintenance/KoCvDocManagerReactor.h"
#include "requests/IKoCvRequest.h"
#include "requests/KoCvRequestContext.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvRecoveryPrompt.h"
#include "support/PlatformFixture.h"

#include <string>

// A request that counts its deletions and remembers the database it was given.
class CountedRequest : public IKoCvRequest {
public:
    explicit CountedRequest(int& deleted) : mDeleted(deleted) {}
    ~CountedRequest() override { ++mDeleted; }
    int requestType() override { return 20; }
    std::uint32_t addRef() override { return ++count; }
    std::uint32_t release() override {
        if (count < 2) {
            finalRelease();
            delete this;
            return 0;
        }
        return --count;
    }
    HRESULT begin() override { return S_OK; }
    HRESULT execute(std::uint32_t, std::int64_t&) override { return S_OK; }
    HRESULT end() override { return S_OK; }
    bool setContext(KoCvRequestContext* context) override {
        if (context)
            database = context->database();
        return true;
    }
    void finalRelease() override {}
    bool rollbackOnFailure() override { return true; }

    std::uint32_t count = 1;
    KoDbDatabase* database = nullptr;

private:
    int& mDeleted;
};

class DocStateTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        KoCv::recoveryPromptDatabase = nullptr;
        koedEditor()->addReactor(&mReactor);
        koDocManagerPtr()->addReactor(&KoCvDocManagerReactor::instance());
    }

    void TearDown() override {
        koedEditor()->removeReactor(&mReactor);
        discardStates();
        PlatformTest::TearDown();
    }

    static KoApDocument* open(const wchar_t* name) { return koDocManagerPtr()->openDocument(name); }
    static KoApDocument* current() { return koDocManagerPtr()->curDocument(); }

    // Writes "SDI" as the host does; the reactor hears "*SDI".
    static void setSdi(std::int16_t value) {
        const KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(L"SDI", &record), Vorn::eNormal);
    }
    static std::int16_t hostValue(const wchar_t* name) {
        KoRbValue value;
        EXPECT_EQ(koedGetVar(name, &value), Vorn::eNormal);
        return value.shortValue;
    }

    // Every state's contexts and glyphs go as onDestroy would free them.
    static void discardStates() {
        kotest::setTransientManagerMissing(false);
        const KoRbValue off = KoRbValue::ofShort(0), on = KoRbValue::ofShort(1);
        koedSetVar(L"SDI", &off);
        while (!KoCvDocInfo::msDocInfoMap.empty())
            KoCvDocInfo::onDocumentToBeDestroyed(KoCvDocInfo::msDocInfoMap.begin()->first);
        koedSetVar(L"SDI", &on);
        KoApDocument stand(L"");
        KoCvDocInfo::onDocumentToBeDestroyed(&stand);
        KoCvDocInfo::msSDImodeDocInfo = KoCvDocInfo();
        koedSetVar(L"SDI", &off);
    }

    KoCvBdrReactor mReactor;
};
