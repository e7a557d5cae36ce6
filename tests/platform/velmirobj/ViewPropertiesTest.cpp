// What the object library gives the view editor: the editor's numbering of a
// description's kind and settings, the scale list with its from-parent entry,
// and what the action bodies allow of identifiers, hatching and alignment.

#include "kodb/KoDbAnnotationScale.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbScaleList.h"
#include "support/PlatformFixture.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoCvScaleList.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbViewProp.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/testing.h"

namespace {

using Prop = KoDbViewProp;
using Body = KoDbAssocViewRepActionBodyUtil;

// Gives each test an empty drawing of its own, so units, scales and views set in one do not reach
// another.
class ViewProperties : public PlatformTest {
protected:
    KoDbDatabase db;
};

TEST_F(ViewProperties, TheEditorsViewKindIsNotTheViewType) {
    const std::pair<KoDbViewRep::ViewType, Prop::ViewType> cases[] = {
        {KoDbViewRep::kBaseView, Prop::ViewType::kBase},
        {KoDbViewRep::kProjectedView, Prop::ViewType::kProjected},
        {KoDbViewRep::kSectionView, Prop::ViewType::kSection},
        {KoDbViewRep::kDetailView, Prop::ViewType::kDetail},
        {KoDbViewRep::kOtherView, Prop::ViewType::kOther},
    };
    for (const auto& [type, kind] : cases) {
        KoDbViewRepInfo info;
        info.setViewType(type);
        EXPECT_EQ(Prop::getViewType(info), kind) << type;
    }
    // The numbers themselves are pinned as well, because reordering the enumeration would still
    // pass the table above.
    EXPECT_EQ(static_cast<int>(Prop::ViewType::kSection), 2);
    EXPECT_EQ(static_cast<int>(Prop::ViewType::kDetail), 3);
}

TEST_F(ViewProperties, StyleWeldmentAndSheetMetalReadBackFromTheRecord) {
    KoDbViewRepInfo info;
    // The style results from two separate settings: the stored number chooses hidden (2) or
    // visible (1) lines, and the shaded flag chooses between the plain and the shaded form. Both
    // are set in every row because one description is reused throughout.
    const struct {
        std::uint32_t stored;
        bool shaded;
        Prop::ViewStyleType style;
    } styles[] = {{2, false, Prop::kStyleHiddenLines},
                  {1, false, Prop::kStyleVisibleLines},
                  {2, true, Prop::kStyleShadedHiddenLines},
                  {1, true, Prop::kStyleShadedVisibleLines}};
    for (const auto& s : styles) {
        info.setViewStyleType(KoDbViewRep::ViewStyleType(s.stored));
        info.setIsShaded(s.shaded);
        EXPECT_EQ(Prop::getViewStyleType(info), s.style);
    }
    const std::pair<kobk::ViewEnums::EGroupType, Prop::WeldmentType> groups[] = {
        {kobk::ViewEnums::kWeldmentGroupType0, Prop::kWeldmentAll},
        {kobk::ViewEnums::kWeldmentGroupType1, Prop::kWeldmentParts},
        {kobk::ViewEnums::kWeldmentGroupType2, Prop::kWeldmentPreparations},
        {kobk::ViewEnums::kWeldmentGroupType3, Prop::kWeldmentInstance},
        {kobk::ViewEnums::EGroupType(0x123), Prop::kWeldmentAll},
    };
    for (const auto& [group, type] : groups) {
        info.setWeldmentGroup(group);
        EXPECT_EQ(Prop::getWeldmentType(info), type);
    }
    info.setWantFlatPattern(true);
    EXPECT_EQ(Prop::getSheetMetalType(info), Prop::kFlatPattern);
    EXPECT_TRUE(info.viewData()->hasFlag(kobk::ViewData::kFlatPattern)) << "the server sees it";
}

TEST_F(ViewProperties, ModelEdgeSetsItsBoundaryDisplayAndSaysWhetherThatChanged) {
    KoDbViewRepInfo info;
    // The result tells whether the boundary display changed, not whether the edge type did. A new
    // description is not jagged, so this first call changes it.
    EXPECT_TRUE(Prop::setDetailModelEdgeType(info, KoDbDetailViewStyle::kJagged));
    EXPECT_TRUE(info.jagged());
    EXPECT_TRUE(info.viewData()->hasFlag(kobk::ViewData::kJaggedDetailBoundary));
    EXPECT_TRUE(Prop::setDetailModelEdgeType(info, KoDbDetailViewStyle::kSmoothWithBorder));
    EXPECT_FALSE(info.jagged());
    EXPECT_TRUE(info.displayFullBoundary());
    // This setter changes only the type. The next call therefore finds the full boundary already
    // on and answers false, although it does turn the type from smooth back to smooth with border.
    info.setDetailViewModelEdgeType(KoDbDetailViewStyle::kSmooth); // the display stays
    EXPECT_FALSE(Prop::setDetailModelEdgeType(info, KoDbDetailViewStyle::kSmoothWithBorder));
    EXPECT_EQ(info.detailViewModelEdgeType(), KoDbDetailViewStyle::kSmoothWithBorder);
    // A number that is no edge type is stored as smooth and not as given.
    Prop::setDetailModelEdgeType(info, 9);
    EXPECT_EQ(info.detailViewModelEdgeType(), KoDbDetailViewStyle::kSmooth);
}

TEST_F(ViewProperties, ConvertedDepthAndServerDepthFollowEachOther) {
    db.setInsunits(KoDbUnits::kMillimeters); // 10 drawing units per server unit
    KoDbViewRepInfo info;
    // The description takes its units from the drawing, so the database has to be set before any
    // depth is converted.
    info.setDatabase(&db);
    // 25 drawing units divided by 10 are 2.5 server units. The other way round, 4 server units
    // give 40 below.
    Prop::setConvertedSectionDepth(info, 25.0);
    EXPECT_DOUBLE_EQ(info.sectionDepth(), 2.5);
    EXPECT_DOUBLE_EQ(info.viewData()->sectionDepth, 2.5);
    info.setSectionDepth(4.0);
    EXPECT_DOUBLE_EQ(info.convertedSectionDepth(), 40.0);
    // Dividing by 10 would turn this into a different number that no longer compares equal to the
    // marker, so it has to bypass the conversion.
    Prop::setConvertedSectionDepth(info, -1.7976931348623157e308);
    EXPECT_EQ(info.sectionDepth(), -1.7976931348623157e308) << "the marker is kept as it is";
    Prop::setSectionDepthType(info, Prop::kDepthDistance);
    EXPECT_EQ(info.sectionDepthType(), Prop::kDepthDistance);
}

TEST_F(ViewProperties, ScaleListHoldsTheDrawingsScalesAndTheFromParentEntryFirst) {
    KoCvScaleList list;
    list.init(&db, nullptr, nullptr);
    ASSERT_EQ(list.length(), static_cast<int>(KoDbScaleList::defaultEntries().size()));
    // Without a parent description there is no from-parent entry, and positions in the list match
    // those in the drawing's scale list.
    EXPECT_EQ(list.fromParentIdx(), -1);
    KoDbObjectIdArray ids;
    KoDbScaleList::scaleIds(&db, ids);
    KoDbObjectId id;
    double value = 0.0;
    ASSERT_TRUE(list.getScale(1, id, value));
    EXPECT_EQ(id, ids[1]);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(list.names()[1], KoString(L"1:2"));
    EXPECT_EQ(list.findScaleIdx(ids[1]), 1);

    const KoDbViewRepInfo base;
    // The list is built anew, not extended. The from-parent entry takes position 0 and moves the
    // drawing's scales up by one, so the 1:2 scale found at 1 before is now at 2.
    list.init(&db, &base, L"1:2 (from base)");
    EXPECT_EQ(list.fromParentIdx(), 0);
    EXPECT_EQ(list.names()[0], KoString(L"1:2 (from base)"));
    ASSERT_TRUE(list.getScale(0, id, value));
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(value, -1.0) << "asks for the parent's scale";
    EXPECT_EQ(list.findScaleIdx(ids[1]), 2);
    // The from-parent entry carries a null id itself, so a plain comparison of ids would find it
    // at 0.
    EXPECT_EQ(list.findScaleIdx(KoDbObjectId::kNull), -1) << "never the from-parent entry";

    // Values that no answer here would give, to show that a refused position leaves both outputs
    // alone. The length is tested because it is the first position past the end.
    id = ids[0];
    value = 7.0;
    EXPECT_FALSE(list.getScale(list.length(), id, value));
    EXPECT_FALSE(list.getScale(-1, id, value));
    EXPECT_EQ(id, ids[0]);
    EXPECT_EQ(value, 7.0);
    // Without a database the list becomes empty and does not keep the entries of the previous
    // call.
    list.init(nullptr, nullptr, nullptr);
    EXPECT_EQ(list.length(), 0);
}

TEST_F(ViewProperties, IdentifiersAreLettersAndDigitsOfAStyleThatOpens) {
    // The last text is a letter, but not one from A to Z, and is refused like the space and the
    // hyphen. An empty text is no identifier either.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"A", true},    {L"B12", true}, {L"", false},
        {L"A B", false}, {L"A-", false}, {L"\u00c4", false},
    };
    for (const auto& [text, expected] : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if the function
        // really writes it.
        bool valid = !expected;
        EXPECT_EQ(Body::validateViewIdentifier(valid, KoDbObjectId::kNull, KoString(text)),
                  Vorn::eOk);
        EXPECT_EQ(valid, expected);
    }
    bool valid = true;
    // The id opens but belongs to a dictionary and not to a view style. The text is still judged,
    // and the hyphen makes it invalid.
    EXPECT_EQ(Body::validateViewIdentifier(valid, db.namedObjectsDictionaryId(), KoString(L"-")),
              Vorn::eOk);
    EXPECT_FALSE(valid);
    valid = true;
    // A handle for which the drawing has no object, so opening it fails. The hyphen would have
    // given false, so the true that remains shows the text was not judged at all.
    const KoDbObjectId gone(&db, KoDbHandle(0xFFFFFF));
    EXPECT_NE(Body::validateViewIdentifier(valid, gone, KoString(L"-")), Vorn::eOk);
    EXPECT_TRUE(valid) << "left as it was";
}

TEST_F(ViewProperties, HatchingAndAlignmentFollowTheViewTypesOfTheChain) {
    // Makes a view of the given type under the given parent, with one line segment as contents.
    // The type is set on the description before the view is made from it.
    auto make = [&](KoDbViewRep::ViewType type, const KoDbObjectId& parent) {
        KoDbViewRepInfo info = testviews::info(&db, KoDbViewRep::kFile, parent);
        info.setViewType(type);
        return testviews::make(
            info, testviews::blockBytes(0, {testviews::Segment{{0, 0, 0}, {1, 0, 0}}}));
    };
    // Two branches grow from the base: section with projected below it, and detail on its own.
    // Only the first has a section in its chain.
    const KoDbObjectId base = make(KoDbViewRep::kBaseView, {});
    const KoDbObjectId section = make(KoDbViewRep::kSectionView, base);
    const KoDbObjectId projected = make(KoDbViewRep::kProjectedView, section);
    const KoDbObjectId detail = make(KoDbViewRep::kDetailView, base);

    EXPECT_FALSE(Body::isHatchOptionEnable(base));
    EXPECT_TRUE(Body::isHatchOptionEnable(section));
    // The detail view hangs directly under the base, so its own type is enough to allow hatching
    // and no section is needed above it.
    EXPECT_TRUE(Body::isHatchOptionEnable(detail));
    EXPECT_FALSE(Body::isHatchOptionEnable(KoDbObjectId::kNull));

    EXPECT_TRUE(Body::containSectionViewInParentViewReps(projected));
    // The section view counts itself, since its only parent is the base.
    EXPECT_TRUE(Body::containSectionViewInParentViewReps(section));
    EXPECT_FALSE(Body::containSectionViewInParentViewReps(detail));
    // With the loop, going from parent to parent never reaches a view without one. The search has
    // to notice that it is going round and still answer no.
    ASSERT_EQ(kotest::linkViewReps(base, detail), Vorn::eOk) << "a loop without section";
    EXPECT_FALSE(Body::containSectionViewInParentViewReps(detail));

    // Views projected or cut from a parent have an alignment to break or repair. A detail view has
    // not, whatever its parent is.
    EXPECT_TRUE(Body::canBreakOrRepairAlignment(projected));
    EXPECT_TRUE(Body::canBreakOrRepairAlignment(section));
    EXPECT_FALSE(Body::canBreakOrRepairAlignment(detail));
}

} // namespace
