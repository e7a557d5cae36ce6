#pragma once
// Drawing views on "Layout1" of an open document, made through the object
// library with model-space sources, so the model-space view manager answers
// for their state and no server is asked.

#include "DocStateFixture.h"
#include "support/NullVelmirHost.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoGiRecordingWorldDraw.h"
#include "shell/KoCorvaneUtil.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Records the scan results it is told.
class ScanRecordingHost final : public NullVelmirHost {
public:
    void viewStatesScanned(bool anyOutOfDate, bool glyphShown) override {
        scans.emplace_back(anyOutOfDate, glyphShown);
    }
    std::vector<std::pair<bool, bool>> scans;
};

class GlyphTest : public DocStateTest {
protected:
    enum class State { unresolved, dirty, empty, upToDate };

    void SetUp() override {
        DocStateTest::SetUp();
        mDocument = open(L"views.dwg");
        ASSERT_NE(mDocument, nullptr);
    }
    void TearDown() override {
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        DocStateTest::TearDown();
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    KoCvDocInfo* state() const { return KoCvDocInfo::getDocInfo(mDocument); }
    KoDbObjectId layout() const { return testviews::layoutNamed(database()); }

    // A view of the state; one that shows anything is a 100 by 40 mm border
    // around the centre, 10 mm deep (one segment of 10 by 4 by 1 server units).
    KoDbObjectId view(State state, const KoGePoint3d& centre = {150, 120, 0}) {
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kModelSpace);
        info.setCenter(centre);
        const std::vector<testviews::Segment> segments =
            state == State::empty ? std::vector<testviews::Segment>{}
                                  : std::vector<testviews::Segment>{{{0, 0, 0}, {10, 4, 1}}};
        const KoDbObjectId id = testviews::make(info, testviews::blockBytes(0, segments));
        setState(id, state);
        return id;
    }
    void setState(const KoDbObjectId& id, State state) {
        KoDbViewRepModelSpaceViewMgr* manager =
            KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database(), true);
        manager->setViewUnresolved(id, state == State::unresolved);
        manager->setViewDirty(id, state == State::dirty);
    }

    // The type of the view's glyph; none when it has none.
    std::optional<KoCvViewGlyph::Type> glyphType(const KoDbObjectId& id) const {
        const auto& glyphs = state()->viewGlyphs();
        const auto found = glyphs.find(id);
        if (found == glyphs.end())
            return std::nullopt;
        return found->second->type();
    }
    // The drawables the transient manager shows are exactly the state's glyphs.
    void expectShownAreTheGlyphs() const {
        std::vector<const KoGiDrawable*> shown, kept;
        for (const auto& entry : kotest::shownTransients())
            shown.push_back(entry.drawable);
        for (const auto& [id, glyph] : state()->viewGlyphs())
            kept.push_back(glyph);
        std::sort(shown.begin(), shown.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(shown, kept);
        EXPECT_EQ(kotest::transientMisuses(), 0);
    }
    Vorn::ErrorStatus scan(bool& anyOutOfDate, bool& glyphAdded) {
        return state()->scanViewsStateOnLayout(layout(), anyOutOfDate, glyphAdded);
    }

    KoApDocument* mDocument = nullptr;
};
