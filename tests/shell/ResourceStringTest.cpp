/*
 * Checks that KoCorvaneUtil::loadResourceString looks up a string by number in the attached
 * resource library, and returns an empty string for a number it lacks.
 */
#include "ModuleEntryFixture.h"

#include "kout/testing.h"
#include "shell/KoCorvaneUtil.h"

namespace {

class ResourceString : public ModuleEntryTest {};

} // namespace

TEST_F(ResourceString, CopiesTheNumberedStringOfTheResourceLibrary) {
    kotest::useNumberedResourceTable(false);
    writeResourceLibrary("string 570 Preparing views\nstring 571 Second\n");
    ASSERT_EQ(attach(), TRUE);

    // Loaded before 571 and compared after it, so a second load overwriting the first would show.
    const KoString first = KoCorvaneUtil::loadResourceString(570);
    EXPECT_EQ(KoCorvaneUtil::loadResourceString(571), KoString(L"Second"));
    EXPECT_EQ(first, KoString(L"Preparing views")) << "a copy, not the shared buffer";
    EXPECT_TRUE(KoCorvaneUtil::loadResourceString(9999).isEmpty());
}
