// The protocol every virtual setter follows: a change is answered true, its
// bits ORed into the mask and notified once; representation and section
// changes step the annotation monitor under the document's write lock; the
// same value again changes nothing.

#include "ViewEditorFixture.h"

#include "kocore/testing.h"
#include "kodb/KoDbScaleList.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <cmath>
#include <functional>

namespace {

using Impl = KoCvViewEditorImpl;
using Prop = KoDbViewProp;

// The tables run many setters within one test, so restart() gives each row a description and an
// editor that carry nothing over from the row before.
class ViewEditorProtocol : public ViewEditorTest {
protected:
    // A fresh description of the kind and an editor on it.
    void restart(KoDbViewRep::ViewType kind) {
        // Assigned in place, so the address handed to the editor stays that of the fixture's
        // member. The database and the kind have to follow, since the assignment wipes both.
        info = KoDbViewRepInfo();
        info.setDatabase(mDocument->database());
        makeKind(kind);
        // A new editor also starts with an empty mask and an empty list of notifications, which
        // the exact comparisons in the tests depend on. The monitor is shared beyond the editor
        // and is therefore reset separately.
        editor = std::make_unique<TestEditor>();
        editor->setActiveViewRepInfo(&info);
        KoCvAnnotationMonitorToggle::reset();
    }
    // The setter only needs some valid object id, and the model space's exists in the database
    // already.
    KoDbObjectId someBody() const { return mDocument->database()->modelSpaceId(); }
};

TEST_F(ViewEditorProtocol, EachSetterAnswersItsBitsOnceAndNothingForTheSameValue) {
    // Only kLocked alters what is checked: the annotation monitor must then be set and the
    // document locked. For the other two kinds both must stay untouched.
    enum Kind { kPlain, kLocked, kDirect };
    struct Case {
        const char* name;
        KoDbViewRep::ViewType view;
        Kind kind;
        std::function<bool(TestEditor&)> set;
        // Expected twice over: as the whole mask after the call and as the single notification. A
        // setter that touches several groups must therefore report them together, as the source
        // row does with four bits in one value.
        Impl::Bits bits;
        // Set for the setters that answer true and notify again even when given the same value:
        // the custom orientation and the label name.
        bool changesAgain = false;
    };
    const KoGeVector3d front{0, 1, 0};
    const KoGeVector3d up{0, 0, 1};
    // This and the vectors above are captured by reference in the rows, so they have to outlive
    // the table.
    const KoDbObjectId body = someBody();
    const auto base = KoDbViewRep::kBaseView;
    const auto section = KoDbViewRep::kSectionView;
    const auto detail = KoDbViewRep::kDetailView;
    const Case cases[] = {
        {"style", base, kPlain,
         [](TestEditor& e) { return e.setViewStyleType(Prop::kStyleShadedHiddenLines); },
         Impl::kDirtyViewStyle},
        {"visibility", base, kPlain, [](TestEditor& e) { return e.setVisibility(1); },
         Impl::kDirtyVisibility},
        {"cut inheritance", base, kPlain, [](TestEditor& e) { return e.setCutInheritance(0); },
         Impl::kDirtyCutInheritance},
        {"orientation into the isometric group", base, kPlain,
         [](TestEditor& e) { return e.setOrientation(KoDbViewRep::ViewOrientType(7)); },
         Impl::kDirtyOrientation | Impl::kDirtyVisibility},
        {"custom orientation", base, kPlain,
         [&](TestEditor& e) { return e.setCustomOrientation(front, up); },
         Impl::kDirtyCustomOrientation | Impl::kDirtyVisibility, true},
        {"scale value", base, kPlain, [](TestEditor& e) { return e.setScale(0.25); },
         Impl::kDirtyScale},
        {"scale index", base, kPlain, [](TestEditor& e) { return e.setScaleIndex(2); },
         Impl::kDirtyScale},
        {"scale text", base, kPlain, [](TestEditor& e) { return e.setScale(L"3:1"); },
         Impl::kDirtyScale},
        {"source", base, kPlain,
         [&](TestEditor& e) { return e.setSource(L"part.kmodel", front, up, L"1:2"); },
         Impl::kDirtySource | Impl::kDirtyCustomOrientation | Impl::kDirtyVisibility |
             Impl::kDirtyScale},
        {"model-space selection", base, kPlain,
         [&](TestEditor& e) {
             // The selection is built anew on each call, so the second call passes an equal list
             // and not the same object, and must still be recognised as no change.
             KoDbObjectIdArray ids;
             ids.append(body);
             return e.setModelSpaceSelection(true, ids);
         },
         Impl::kDirtyModelSpaceSelection},
        {"design view", base, kLocked, [](TestEditor& e) { return e.setDesignView(L"Top"); },
         Impl::kDirtyDesignView},
        {"positional", base, kLocked, [](TestEditor& e) { return e.setPositionalName(L"Up"); },
         Impl::kDirtyPositional},
        {"level of detail", base, kLocked, [](TestEditor& e) { return e.setLOD(L"Light"); },
         Impl::kDirtyLOD},
        {"presentation", base, kLocked,
         [](TestEditor& e) { return e.setPresentation(L"Explode1"); }, Impl::kDirtyPresentation},
        {"member", base, kLocked, [](TestEditor& e) { return e.setMemberName(L"M1"); },
         Impl::kDirtyMember},
        {"weldment", base, kLocked,
         [](TestEditor& e) { return e.setWeldment(Prop::kWeldmentParts, 0); },
         Impl::kDirtyWeldment},
        {"depth type", section, kLocked,
         [](TestEditor& e) { return e.setDepthType(Prop::kDepthDistance); }, Impl::kDirtyDepthType},
        {"depth", section, kLocked, [](TestEditor& e) { return e.setDepth(5.0); },
         Impl::kDirtyDepth},
        {"projection", section, kLocked,
         [](TestEditor& e) { return e.setProjectionType(Prop::kProjectionAligned); },
         Impl::kDirtyProjectionType},
        {"hatching", base, kDirect, [](TestEditor& e) { return e.setShowHatch(true); },
         Impl::kDirtyShowHatch},
        {"template", section, kDirect, [](TestEditor& e) { return e.setCurrentTemplate(L"T"); },
         Impl::kDirtyTemplate},
        {"label shown", detail, kDirect, [](TestEditor& e) { return e.setShowViewLabel(true); },
         Impl::kDirtyShowViewLabel},
        {"label name", section, kDirect, [](TestEditor& e) { return e.setLabelName(L"b"); },
         Impl::kDirtyLabelName, true},
        {"boundary", detail, kDirect,
         [](TestEditor& e) { return e.setBoundaryType(Prop::kBoundaryRectangular); },
         Impl::kDirtyBoundaryType},
        {"model edge", detail, kDirect,
         [](TestEditor& e) { return e.setModelEdgeType(KoDbDetailViewStyle::kJagged); },
         Impl::kDirtyModelEdgeTypeUpdated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.view);
        // The lock log keeps growing over the rows, so each row is judged by the difference.
        const std::size_t locksBefore = kotest::documentLocks().size();
        // An ASSERT, since the checks below mean nothing after a refused setter. It ends the whole
        // test, leaving the remaining rows unrun.
        ASSERT_TRUE(c.set(*editor));
        EXPECT_EQ(editor->dirtyFlags(), c.bits);
        EXPECT_EQ(editor->notified, std::vector<Impl::Bits>{c.bits});
        EXPECT_EQ(KoCvAnnotationMonitorToggle::isSet(), c.kind == kLocked);
        // Taking the lock and releasing it are logged as separate entries, so one locked change
        // adds two. A count of one would mean the lock was still held.
        EXPECT_EQ(kotest::documentLocks().size() - locksBefore, c.kind == kLocked ? 2u : 0u)
            << "a write lock and its release";

        // The same setter with the same value, on the same editor. Usually it must answer false
        // and add no notification, so the list stays at one entry.
        const bool again = c.set(*editor);
        EXPECT_EQ(again, c.changesAgain);
        EXPECT_EQ(editor->dirtyFlags(), c.bits) << "the mask only grows";
        // Only the number is checked, because a repeated change may report fewer bits than the
        // first: a second custom orientation no longer has tangent edges to switch on.
        EXPECT_EQ(editor->notified.size(), c.changesAgain ? 2u : 1u);
    }
}

TEST_F(ViewEditorProtocol, PreconditionsRefuseWithNothingChanged) {
    struct Case {
        const char* name;
        KoDbViewRep::ViewType view;
        std::function<bool(TestEditor&)> set;
    };
    const auto base = KoDbViewRep::kBaseView;
    const auto section = KoDbViewRep::kSectionView;
    const auto detail = KoDbViewRep::kDetailView;
    // The first rows call a setter on a kind of view it doesn't apply to. The later ones use a
    // fitting kind with a bad value: a negative, NaN or infinite depth, a label with a space, an
    // index past the list, a scale text with trailing letters. The sheet-metal row is refused
    // because restart() leaves the editor without a query.
    const Case cases[] = {
        {"depth type of a detail view", detail,
         [](TestEditor& e) { return e.setDepthType(Prop::kDepthDistance); }},
        {"depth of a base view", base, [](TestEditor& e) { return e.setDepth(5.0); }},
        {"projection of a projected view", KoDbViewRep::kProjectedView,
         [](TestEditor& e) { return e.setProjectionType(Prop::kProjectionAligned); }},
        {"template of a base view", base, [](TestEditor& e) { return e.setCurrentTemplate(L"T"); }},
        {"label of a base view", base, [](TestEditor& e) { return e.setShowViewLabel(true); }},
        {"label name of a base view", base, [](TestEditor& e) { return e.setLabelName(L"A"); }},
        {"boundary of a section view", section,
         [](TestEditor& e) { return e.setBoundaryType(Prop::kBoundaryRectangular); }},
        {"model edge of a section view", section,
         [](TestEditor& e) { return e.setModelEdgeType(KoDbDetailViewStyle::kJagged); }},
        {"sheet metal without a query", base,
         [](TestEditor& e) { return e.setSheetMetal(Prop::kFlatPattern); }},
        {"negative depth", section, [](TestEditor& e) { return e.setDepth(-1.0); }},
        {"depth that is no number", section,
         [](TestEditor& e) { return e.setDepth(std::nan("")); }},
        {"infinite depth", section, [](TestEditor& e) { return e.setDepth(HUGE_VAL); }},
        {"label that is no identifier", section,
         [](TestEditor& e) { return e.setLabelName(L"A B"); }},
        {"scale index past the list", base, [](TestEditor& e) { return e.setScaleIndex(999); }},
        {"malformed scale text", base, [](TestEditor& e) { return e.setScale(L"2abc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(c.view);
        // Copied after restart() and before the setter, so the comparison below shows that a
        // refused value was not written even in part.
        const kobk::ViewData before = *info.viewData();
        EXPECT_FALSE(c.set(*editor));
        EXPECT_EQ(editor->dirtyFlags(), 0u);
        EXPECT_TRUE(editor->notified.empty());
        EXPECT_TRUE(*info.viewData() == before);
        EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    }
}

TEST_F(ViewEditorProtocol, WithoutADescriptionGettersAnswerEmptyAndSettersRefuse) {
    // Never given a description. What counts as an empty answer depends on the getter: 0 for the
    // types, a null id, an empty string, and -1 for the scale index.
    TestEditor bare;
    EXPECT_EQ(bare.sourceType(), 0);
    EXPECT_TRUE(bare.labelName().isEmpty());
    EXPECT_EQ(bare.boundaryType(), 0);
    EXPECT_EQ(bare.modelEdgeType(), 0);
    EXPECT_FALSE(bare.isShowViewLabel());
    EXPECT_TRUE(bare.getEditingViewRepId().isNull());
    EXPECT_TRUE(bare.sourceKey().isEmpty());
    EXPECT_EQ(bare.scaleIndex(), -1);
    EXPECT_FALSE(bare.getIsBaseView());
    EXPECT_FALSE(bare.setVisibility(1));
    EXPECT_FALSE(bare.setDesignView(L"Top"));
    EXPECT_FALSE(bare.setScale(L"1:2"));
    EXPECT_FALSE(bare.setCustomOrientation({0, 1, 0}, {0, 0, 1}));
    EXPECT_TRUE(bare.notified.empty());
    // The document doesn't come from the description, so it is answered even here.
    EXPECT_EQ(bare.document(), mDocument) << "the host's current document";
}

TEST_F(ViewEditorProtocol, DeferUpdateOnlyClears) {
    // A request to defer is refused and leaves the flag clear. Clearing is answered true whether
    // or not there was anything to clear, and none of these calls notifies.
    EXPECT_FALSE(editor->setDeferUpdate(true));
    EXPECT_FALSE(editor->isDeferUpdate());
    EXPECT_TRUE(editor->setDeferUpdate(false)) << "also when already clear";
    EXPECT_TRUE(editor->setDeferUpdate(false));
    EXPECT_TRUE(editor->notified.empty());
}

TEST_F(ViewEditorProtocol, CustomOrientationMarksTheCameraEvenWhenNothingMoves) {
    const KoGeVector3d direction{0, 1, 0};
    const KoGeVector3d up{0, 0, 1};
    ASSERT_TRUE(editor->setCustomOrientation(direction, up));
    // The eye lies one direction vector behind the target: (0, 0, 0) less (0, 1, 0) is (0, -1, 0).
    // Reading the orientation back below returns the direction and up vector that were set.
    EXPECT_EQ(info.eye(), KoGePoint3d(0, -1, 0));
    EXPECT_EQ(info.target(), KoGePoint3d(0, 0, 0));
    KoGeVector3d readDirection, readUp;
    EXPECT_EQ(editor->customOrientation(readDirection, readUp), KoDbViewRep::kCustomOrient);
    EXPECT_EQ(readDirection, direction);
    EXPECT_EQ(readUp, up);

    const KoDbViewRepCamera computed({5, 5, 5}, {1, 1, 1}, {0, 1, 0});
    // Setting the orientation left a request for a computed camera. The first camera offered is
    // written to the description and settles the request, so the second finds none pending and is
    // dropped.
    editor->setComputedViewRepCamera(info, computed);
    EXPECT_EQ(info.eye(), KoGePoint3d(5, 5, 5));
    EXPECT_FALSE(editor->cameraNeedsUpdate());
    editor->setComputedViewRepCamera(info, KoDbViewRepCamera({9, 9, 9}, {0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(info.eye(), KoGePoint3d(5, 5, 5)) << "taken once per request";

    // Raises the request again. The first call had already switched tangent edges on, so this
    // notification carries the orientation bit without the visibility bit.
    EXPECT_TRUE(editor->setCustomOrientation(direction, up));
    EXPECT_TRUE(editor->cameraNeedsUpdate());
    EXPECT_EQ(editor->notified.back(), Impl::kDirtyCustomOrientation) << "tangent edges already on";
}

TEST_F(ViewEditorProtocol, DepthTypeIsWrittenAgainWhileTheCommandWaitsForInput) {
    restart(KoDbViewRep::kSectionView);
    ASSERT_TRUE(editor->setDepthType(Prop::kDepthSlice));
    EXPECT_FALSE(editor->setDepthType(Prop::kDepthSlice));
    // Waiting for input is the only thing that differs from the refused call above, so it alone
    // makes the same value count as a change. The refused call notified nothing, which leaves two
    // notifications in total.
    editor->gettingInput = true;
    EXPECT_TRUE(editor->setDepthType(Prop::kDepthSlice));
    EXPECT_EQ(editor->notified.size(), 2u);
}

TEST_F(ViewEditorProtocol, ModelEdgeReportsOneOfItsTwoBitsNeverBoth) {
    restart(KoDbViewRep::kDetailView);
    // Has to come before the first setter. With the boundary already shown, the model edge reports
    // kDirtyModelEdgeType, and the next type, which differs in that respect, reports the other
    // bit.
    info.setDisplayFullBoundary(true); // what model edge 1 shows, already shown
    ASSERT_TRUE(editor->setModelEdgeType(KoDbDetailViewStyle::kSmoothWithBorder));
    EXPECT_EQ(editor->notified.back(), Impl::kDirtyModelEdgeType);
    ASSERT_TRUE(editor->setModelEdgeType(KoDbDetailViewStyle::kSmoothWithConnectionLine));
    EXPECT_EQ(editor->notified.back(), Impl::kDirtyModelEdgeTypeUpdated);
    // Each notification carries one of the bits, but the mask gathers both over the two calls.
    EXPECT_EQ(editor->dirtyFlags(), Impl::kDirtyModelEdgeType | Impl::kDirtyModelEdgeTypeUpdated);
}

TEST_F(ViewEditorProtocol, SettingTheDescriptionAgainClearsTheMask) {
    // Makes the mask non-empty first, as otherwise the clearing below would prove nothing.
    editor->setVisibility(1);
    ASSERT_TRUE(editor->isDirty());
    KoDbViewRepInfo other;
    editor->setActiveViewRepInfo(&other);
    EXPECT_FALSE(editor->isDirty());
    // Compares addresses: the editor works on the caller's object and not on a copy.
    EXPECT_EQ(editor->activeViewRepInfo(), &other);
}

} // namespace
