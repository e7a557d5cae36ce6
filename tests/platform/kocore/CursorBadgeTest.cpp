// The badges beside the cursor: one of each at a time, taken away once.

#include "kocore/KoEdJigTesting.h"
#include "kocore/KoSymbolLibrary.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

namespace {

class CursorBadges : public PlatformTest {};

TEST_F(CursorBadges, ShownOnceAndRemovedOnce) {
    const KoCursorBadge* move = KoSymbolLibrary::cursorBadge(20501);
    ASSERT_NE(move, nullptr);
    // Asking again for the same number gives the same object, so the badge can be looked up anew
    // when it is to be removed.
    EXPECT_EQ(KoSymbolLibrary::cursorBadge(20501), move);
    EXPECT_EQ(KoSymbolLibrary::cursorBadge(0), nullptr);

    EXPECT_TRUE(koedAddSupplementalCursorImage(move, 9));
    // The refused call asks for another position, and the record below shows that the first one,
    // 9, stays in force.
    EXPECT_FALSE(koedAddSupplementalCursorImage(move, 3)) << "already shown";
    EXPECT_FALSE(koedAddSupplementalCursorImage(nullptr, 9));
    ASSERT_EQ(kotest::cursorBadges().size(), 1u);
    EXPECT_EQ(kotest::cursorBadges()[0].id, 20501);
    EXPECT_EQ(kotest::cursorBadges()[0].position, 9);

    EXPECT_TRUE(koedRemoveSupplementalCursorImage(move));
    // Removal answers whether something was taken away, so repeating it is harmless.
    EXPECT_FALSE(koedRemoveSupplementalCursorImage(move));
    EXPECT_FALSE(koedRemoveSupplementalCursorImage(nullptr));
    EXPECT_TRUE(kotest::cursorBadges().empty());
}

} // namespace
