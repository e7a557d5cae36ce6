/*
 * Checks the host's service object: a function is looked up by number, then called through the
 * returned pointer, and its effect is read back from the system variables. The test host counts
 * lookups and calls separately, and its missing services and main window are set per test.
 */
#include "kocore/KoApHostServices.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/testing.h"
#include "kout/VornStatus.h"
#include "support/PlatformFixture.h"

#include <vector>

namespace {

class HostServices : public PlatformTest {
protected:
    static void setShort(const wchar_t* name, std::int16_t value) {
        const KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(name, &record), Vorn::eNormal);
    }
    static std::int16_t readShort(const wchar_t* name) {
        KoRbValue value;
        EXPECT_EQ(koedGetVar(name, &value), Vorn::eNormal);
        return value.shortValue;
    }
};

TEST_F(HostServices, FunctionElevenLeavesALayoutViewportForPaperSpaceOnly) {
    KoApHostFunction leaveViewport =
        koapHostServices()->hostFunction(KoApHostServices::kLeaveViewportForPaperSpace);
    ASSERT_NE(leaveViewport, nullptr);

    // TILEMODE 1 selects model space, where the call must leave CVPORT alone; with 0 the same call
    // moves it from 2 to 1.
    setShort(L"TILEMODE", 1);
    setShort(L"CVPORT", 2);
    leaveViewport();
    EXPECT_EQ(readShort(L"CVPORT"), 2) << "model space has no paper space to go to";

    setShort(L"TILEMODE", 0);
    leaveViewport();
    EXPECT_EQ(readShort(L"CVPORT"), 1);
    // The call that changed nothing is recorded too, while the pointer was looked up once and used
    // twice.
    EXPECT_EQ(kotest::hostFunctionCalls(), (std::vector<int>{11, 11}));
    EXPECT_EQ(kotest::hostFunctionLookups(), 1);
}

TEST_F(HostServices, UnknownNumbersAndMissingServicesGiveNothing) {
    EXPECT_EQ(koapHostServices()->hostFunction(12), nullptr);
    kotest::setHostServicesMissing(true);
    EXPECT_EQ(koapHostServices(), nullptr);
    // The reset brings the services back.
    kotest::resetKocore();
    EXPECT_NE(koapHostServices(), nullptr);
}

TEST_F(HostServices, MainWindowIsTheOneTheHostNamed) {
    EXPECT_EQ(qdsw_vornMainWnd(), nullptr);
    const HWND window = reinterpret_cast<HWND>(0x300);
    kotest::setHostMainWindow(window);
    EXPECT_EQ(qdsw_vornMainWnd(), window);
}

} // namespace
