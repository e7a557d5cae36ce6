// Glyphs move with their state between single- and multi-document mode, and
// a state that is overwritten or reset first erases its own.

#include "GlyphFixture.h"

namespace {

class ViewGlyphModesTest : public GlyphTest {
protected:
    // Scans the current document's active layout.
    static void scanCurrent() { ASSERT_EQ(KoCvDocInfo::scanViewsOnCurrentLayout(), Vorn::eOk); }
    static const KoCvDocInfo::GlyphMap& glyphsOf(const KoCvDocInfo& state) {
        return state.viewGlyphs();
    }
};

TEST_F(ViewGlyphModesTest, GlyphsTravelWithTheStateBothWays) {
    view(State::empty);
    scanCurrent();
    const KoCvViewGlyph* glyph = state()->viewGlyphs().begin()->second;

    setSdi(1);
    ASSERT_EQ(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).size(), 1u);
    EXPECT_EQ(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).begin()->second, glyph);
    expectShownAreTheGlyphs();

    setSdi(0);
    EXPECT_EQ(state()->viewGlyphs().begin()->second, glyph);
    EXPECT_TRUE(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).empty());
    expectShownAreTheGlyphs();
}

TEST_F(ViewGlyphModesTest, BackToMultiModeWithoutDocumentErasesTheInstancesGlyphs) {
    view(State::empty);
    setSdi(1);
    scanCurrent();
    ASSERT_EQ(kotest::shownTransients().size(), 1u);
    koDocManagerPtr()->clear(); // the host drops its documents without events
    setSdi(0);
    EXPECT_TRUE(kotest::shownTransients().empty());
    EXPECT_TRUE(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).empty());
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

TEST_F(ViewGlyphModesTest, AnInstanceThatIsOverwrittenErasesItsGlyphsFirst) {
    view(State::empty);
    KoApDocument* other = open(L"other.dwg");
    KoCvDocInfo::getDocInfo(other);
    ASSERT_EQ(koDocManagerPtr()->activateDocument(mDocument), Vorn::eOk);
    KoCvDocInfo::getDocInfo(mDocument);
    setSdi(1); // two states: they stay in the map, the instance stays empty
    ASSERT_EQ(KoCvDocInfo::msDocInfoMap.size(), 2u);
    scanCurrent(); // glyphs of the single instance
    ASSERT_EQ(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).size(), 1u);
    setSdi(0); // the map is not empty: nothing moves
    ASSERT_EQ(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).size(), 1u);
    ASSERT_EQ(koDocManagerPtr()->closeDocument(other), Vorn::eOk);

    setSdi(1); // the one state left takes the instance's place
    EXPECT_TRUE(KoCvDocInfo::msDocInfoMap.empty());
    EXPECT_TRUE(glyphsOf(KoCvDocInfo::msSDImodeDocInfo).empty());
    EXPECT_TRUE(kotest::shownTransients().empty());
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

} // namespace
