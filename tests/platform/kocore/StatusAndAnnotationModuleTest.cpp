// The host's status object and the sibling annotation module as the host
// stand-in gives them.

#include "kocore/KoApStatusObject.h"
#include "kocore/testing.h"
#include "support/PlatformFixture.h"
#include "win/Library.h"

namespace {

class HostStatusAndAnnotations : public PlatformTest {};

TEST_F(HostStatusAndAnnotations, TheStatusObjectLogsItsStartsAndEnds) {
    KoApStatusObject* status = koapStatusObject();
    ASSERT_NE(status, nullptr);
    status->start(L"Computing");
    EXPECT_TRUE(status->isActive());
    status->end();
    EXPECT_FALSE(status->isActive());
    // A start and an end each leave one entry. Only the start carries the text, and the flag tells
    // the two apart.
    const auto& log = kotest::statusObjectLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].start);
    EXPECT_EQ(log[0].text, L"Computing");
    EXPECT_FALSE(log[1].start);
    // The host can be without a status object, so code that asks for one has to be ready for null.
    kotest::setStatusObjectMissing(true);
    EXPECT_EQ(koapStatusObject(), nullptr);
}

TEST_F(HostStatusAndAnnotations, TheAnnotationModuleCountsEachExport) {
    // Nothing may have loaded the module before this, or the first look-up would find it.
    EXPECT_EQ(GetModuleHandleW(L"KoDim.zmx"), nullptr);
    kotest::loadAnnotationModule();
    HMODULE module = GetModuleHandleW(L"KoDim.zmx");
    ASSERT_NE(module, nullptr);
    // The address is called straight away, which works because loadAnnotationModule gives the
    // module this export unless it is passed false.
    GetProcAddress(module, "KoAnnoMonitorUpdate")();
    GetProcAddress(module, "KoAnnoMonitorUpdate")();
    GetProcAddress(module, "KoAnnoMonitorFinishUpdate")();
    EXPECT_EQ(kotest::annotationMonitorUpdates(), 2);
    EXPECT_EQ(kotest::annotationMonitorFinishUpdates(), 1);
}

TEST_F(HostStatusAndAnnotations, AnAnnotationModuleWithoutTheUpdateExport) {
    kotest::loadAnnotationModule(false);
    HMODULE module = GetModuleHandleW(L"KoDim.zmx");
    ASSERT_NE(module, nullptr);
    // The module is found although the export is not, so a handle alone does not tell whether
    // updates can be counted.
    EXPECT_EQ(GetProcAddress(module, "KoAnnoMonitorUpdate"), nullptr);
}

} // namespace
