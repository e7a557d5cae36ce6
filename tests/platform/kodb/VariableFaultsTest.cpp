// Variables a test leaves out of the dictionary or whose writes it refuses.

#include "kocore/KoEdFunctions.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kodb/testing.h"
#include "kout/VornStatus.h"
#include "support/PlatformFixture.h"

namespace {

class VariableFaults : public PlatformTest {};

TEST_F(VariableFaults, MissingAndRefusedVariablesFailUntilReset) {
    KoRxVariablesDictionary* variables = KoRxVariablesDictionary::get();
    const KoRbValue two = KoRbValue::ofShort(2);
    KoRbValue read;

    // A refused write gives status 3 from the variable object and eError from koedSetVar. Reading
    // still works, and the 0 read back shows that neither attempt stored the 2.
    kotest::setVariableWriteRefused(L"VIEWEDITOR", true);
    EXPECT_EQ(variables->getVariable(L"VIEWEDITOR")->setValue(two), 3);
    EXPECT_EQ(koedSetVar(L"VIEWEDITOR", &two), Vorn::eError);
    ASSERT_EQ(koedGetVar(L"VIEWEDITOR", &read), Vorn::eNormal);
    EXPECT_EQ(read.shortValue, 0);

    // The fault is set for viewCreation and seen under VIEWCREATION, so names have to match
    // without regard to case.
    kotest::setVariableMissing(L"viewCreation", true);
    EXPECT_EQ(variables->getVariable(L"VIEWCREATION"), nullptr);
    EXPECT_EQ(koedGetVar(L"VIEWCREATION", &read), Vorn::eError);
    EXPECT_EQ(koedSetVar(L"VIEWCREATION", &two), Vorn::eError);

    // One reset lifts both faults: the refused write now succeeds and the missing variable reads
    // again.
    kotest::resetKodb();
    EXPECT_EQ(koedSetVar(L"VIEWEDITOR", &two), Vorn::eNormal);
    ASSERT_EQ(koedGetVar(L"VIEWCREATION", &read), Vorn::eNormal);
}

} // namespace
