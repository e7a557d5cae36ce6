// A host class's descriptor is remembered between lookups, and looked up again
// once the class dictionary changed.

#include "kodb/KoDbLayout.h"
#include "kout/KoRxClass.h"
#include "kout/testing.h"
#include "support/PlatformFixture.h"

namespace {

class ClassCache : public PlatformTest {};

TEST_F(ClassCache, ADescriptorComesBackAfterTheDictionaryChanged) {
    KoRxClass* before = KoDbLayout::desc();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(KoDbLayout::desc(), before);
    EXPECT_EQ(korxFindKoRxClass(L"KoDbLayout"), before);

    deleteKoRxClass(before);
    EXPECT_EQ(KoDbLayout::desc(), nullptr);
    kotest::resetRuntimeClasses(); // the host's classes are registered anew
    KoRxClass* after = KoDbLayout::desc();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after, korxFindKoRxClass(L"KoDbLayout"));
    EXPECT_TRUE(KoDbLayout().isKindOf(korxFindKoRxClass(L"KoDbObject")));
}

} // namespace
