// The rules of each property of a view description, and the option lists
// that need no source model.

#include "ViewEditorFixture.h"

#include "platform/velmirobj/NullServiceHost.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "support/NullVelmirHost.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

namespace {

using Impl = KoCvViewEditorImpl;
using Prop = KoDbViewProp;
using Orient = KoDbViewRep::ViewOrientType;

// One host serves the cases with either reply, because the answer is a plain field that a test can
// change between calls.
class FlatPatternHost : public NullServiceHost {
public:
    bool isFlatPatternSource() override { return answer; }
    bool answer = true;
};

// Most rules are static functions of Impl that change the view description and return the dirty
// bits of what changed, with 0 meaning that nothing did. The tests check these bits together with
// the stored values, since a wrong bit would cause a needless update or lose a needed one.
class ViewPropertyRules : public ViewEditorTest {
protected:
    void TearDown() override {
        // The registered host is a local object of the test body and no longer exists here, so the
        // pointer is dropped before the base class tears down the rest.
        kotest::setMerrowServiceHost(nullptr);
        ViewEditorTest::TearDown();
    }
    // The returned bits are ignored on purpose: this only brings the description to a known start.
    void showNothing() { Impl::setVisibility(info, 0); }
};

TEST_F(ViewPropertyRules, VisibilityStoresEachBitAndForeshortensOnlyWithTangentEdges) {
    struct Case {
        unsigned from;
        unsigned requested;
        Impl::Bits bits;
        unsigned stored;
    };
    // Bit 4 is kept only together with bit 2. A request for 4 alone therefore counts as 0:
    // starting from 0 nothing changes and no bit is returned, but starting from 2 the tangent
    // edges go off, so the result is dirty with 0 stored.
    const Case cases[] = {
        {0, 4, 0, 0}, // foreshortened alone is nothing new
        {2, 4, Impl::kDirtyVisibility, 0},
        {0, 6, Impl::kDirtyVisibility, 6},
        {0, 1 | 8 | 16 | 32 | 128, Impl::kDirtyVisibility, 1 | 8 | 16 | 32 | 128},
        {0, 64, Impl::kDirtyVisibility, 64},
        {0xFF, 0xFF, 0, 0xFF},
        {0xFF, 0, Impl::kDirtyVisibility, 0},
    };
    for (const Case& c : cases) {
        showNothing();
        Impl::setVisibility(info, c.from);
        // The starting state is set through the function under test, so it is confirmed before the
        // result of the next call is trusted.
        ASSERT_EQ(Impl::visibility(info), c.from);
        EXPECT_EQ(Impl::setVisibility(info, c.requested), c.bits) << c.from << " " << c.requested;
        EXPECT_EQ(Impl::visibility(info), c.stored);
    }
    // Visibility is not kept only for the editor: bit 2 has to appear in the view data as
    // kShowTangentEdges and bit 8 as kBendEdges.
    Impl::setVisibility(info, 2 | 8);
    EXPECT_TRUE(info.viewData()->hasFlag(kobk::ViewData::kShowTangentEdges))
        << "the server sees it";
    EXPECT_TRUE(info.viewData()->hasFlag(kobk::ViewData::kBendEdges));
}

TEST_F(ViewPropertyRules, AFlatPatternKeyAfterItsFirstCharacterAsksTheServiceHost) {
    FlatPatternHost host;
    struct Case {
        const wchar_t* key;
        IKoMerrowServiceHost* host;
        bool hostAnswer;
        bool flatPattern;
    };
    // The name has to be found beyond position 0, and only its first occurrence counts. In the
    // fifth key that one is at 0, so the second is not considered. Without a host, or with a host
    // that denies it, the key alone is not enough.
    const Case cases[] = {
        {L"Part|FlatPattern", &host, true, true},
        {L"Part|FlatPattern", &host, false, false},
        {L"Part|FlatPattern", nullptr, true, false},
        {L"FlatPattern", &host, true, false},
        {L"FlatPatternXFlatPattern", &host, true, false},
        {L"Part", &host, true, false},
    };
    for (const Case& c : cases) {
        showNothing();
        info.setSourceKey(c.key);
        host.answer = c.hostAnswer;
        kotest::setMerrowServiceHost(c.host);
        // Bit 64 is not requested, so a flat pattern can only come from the key and the host. Both
        // have to be in place before this call, which is where they are consulted.
        Impl::setVisibility(info, 2);
        EXPECT_EQ(info.wantFlatPattern(), c.flatPattern) << KoString(c.key).toUtf8();
    }
}

TEST_F(ViewPropertyRules, OrientationTurnsTangentEdgesOnAndOffAcrossTheIsometricGroup) {
    struct Case {
        int from;
        int to;
        Impl::Bits bits;
        unsigned visibility;
    };
    // Entering the isometric group turns bit 2 on and leaving it clears 2 and 4 together. A move
    // inside the group, such as 7 to 8, leaves the visibility as it is and reports only the
    // orientation. Setting the same orientation again reports nothing.
    const Case cases[] = {
        {1, 7, Impl::kDirtyOrientation | Impl::kDirtyVisibility, 2},
        {7, 8, Impl::kDirtyOrientation, 2 | 4},
        {8, 0, Impl::kDirtyOrientation | Impl::kDirtyVisibility, 0},
        {6, 6, 0, 2 | 4},
        {0, 9, Impl::kDirtyOrientation | Impl::kDirtyVisibility, 2},
        {9, 20, Impl::kDirtyOrientation | Impl::kDirtyVisibility, 0},
    };
    for (const Case& c : cases) {
        showNothing();
        info.setViewOrientType(Orient(c.from));
        // Isometric cases start with 2 and 4 both set. If a move inside the group wrongly applied
        // the default again, bit 4 would be lost and the result would be 2.
        if (Impl::isIsoView(Orient(c.from)))
            Impl::setVisibility(info, 2 | 4);
        EXPECT_EQ(Impl::setOrientation(info, Orient(c.to)), c.bits) << c.from << ">" << c.to;
        EXPECT_EQ(info.viewOrientType(), c.to);
        EXPECT_EQ(Impl::visibility(info), c.visibility) << c.from << ">" << c.to;
    }
}

TEST_F(ViewPropertyRules, SheetMetalFlatPatternAndBendEdges) {
    showNothing();
    // Set beforehand so that the clearing by the flat pattern can be seen.
    info.setDisplayPunchCenter(true);
    EXPECT_EQ(Impl::setSheetMetal(info, Prop::kFlatPattern), Impl::kDirtySheetMetal);
    EXPECT_TRUE(info.wantFlatPattern());
    EXPECT_FALSE(info.displayPunchCenter());
    EXPECT_EQ(Impl::setSheetMetal(info, Prop::kFlatPattern), 0u);

    // Going back to folded removes 64 and 8 from 64 | 8 | 2, leaving 2. Since the visible edges
    // change as well, both dirty bits are returned.
    Impl::setVisibility(info, 64 | 8 | 2);
    EXPECT_EQ(Impl::setSheetMetal(info, Prop::kFolded),
              Impl::kDirtySheetMetal | Impl::kDirtyVisibility);
    EXPECT_EQ(Impl::visibility(info), 2u) << "bend edges and the flat pattern gone";

    // Bend edges are already off this time, so the return to folded reports the sheet metal bit
    // alone.
    Impl::setSheetMetal(info, Prop::kFlatPattern);
    EXPECT_EQ(Impl::setSheetMetal(info, Prop::kFolded), Impl::kDirtySheetMetal);
}

TEST_F(ViewPropertyRules, SectionDepthHasAMinimumForADistanceAndKeepsTheMarker) {
    // The smallest distance is 0.000045 times the factor of the drawing unit, so the unit is fixed
    // before a depth is set.
    mDocument->database()->setInsunits(KoDbUnits::kCentimeters); // factor 1
    makeKind(KoDbViewRep::kSectionView);
    ASSERT_TRUE(editor->setDepthType(Prop::kDepthDistance));
    // 0.00001 lies below the minimum and is raised to it. The change is reported, and the raised
    // value goes to the view data too.
    ASSERT_TRUE(editor->setDepth(0.00001));
    EXPECT_DOUBLE_EQ(editor->depth(), 0.000045);
    EXPECT_DOUBLE_EQ(info.viewData()->sectionDepth, 0.000045);
    // The lowest finite double is a marker and not a distance. A plain lower limit would turn it
    // into 0.000045, so it has to pass through exactly, which is why the comparison allows no
    // tolerance.
    ASSERT_TRUE(editor->setDepth(-1.7976931348623157e308));
    EXPECT_EQ(editor->depth(), -1.7976931348623157e308);
    ASSERT_TRUE(editor->setDepthType(Prop::kDepthFull));
    ASSERT_TRUE(editor->setDepth(0.00001));
    EXPECT_EQ(editor->depth(), 0.00001) << "only a distance has the minimum";

    mDocument->database()->setInsunits(KoDbUnits::kMillimeters); // factor 10
    editor->setDepthType(Prop::kDepthDistance);
    // 0.0002 would be enough in centimetres, but with factor 10 the minimum is 0.00045 and the
    // value is raised.
    ASSERT_TRUE(editor->setDepth(0.0002));
    EXPECT_DOUBLE_EQ(editor->depth(), 0.00045);
}

TEST_F(ViewPropertyRules, DetailBoundaryTypesStoreTheirFenceTypes) {
    makeKind(KoDbViewRep::kDetailView);
    EXPECT_EQ(editor->boundaryType(), Prop::kBoundaryCircular);
    // A false result means that the type was already set, not that the call failed.
    EXPECT_FALSE(editor->setBoundaryType(Prop::kBoundaryCircular));
    ASSERT_TRUE(editor->setBoundaryType(Prop::kBoundaryRectangular));
    EXPECT_EQ(info.viewData()->detailFenceType, kobk::ViewEnums::kFenceRectangular);
    ASSERT_TRUE(editor->setBoundaryType(Prop::kBoundaryCircular));
    EXPECT_EQ(info.viewData()->detailFenceType, kobk::ViewEnums::kFenceCircular);
    // The value 7 is stored as a change of the boundary type, yet the fence stays circular, so an
    // unknown type does not put an unknown fence into the view data.
    EXPECT_EQ(Impl::setBoundaryType(info, Prop::DetailBoundaryType(7)), Impl::kDirtyBoundaryType);
    EXPECT_EQ(info.viewData()->detailFenceType, kobk::ViewEnums::kFenceCircular);
}

TEST_F(ViewPropertyRules, WeldmentTypesAndTheirGroups) {
    namespace Enums = kobk::ViewEnums;
    // The last entry is outside the listed types and has to fall back to the group of the whole
    // weldment.
    const std::pair<Prop::WeldmentType, Enums::EGroupType> groups[] = {
        {Prop::kWeldmentAll, Enums::kWeldmentGroupType0},
        {Prop::kWeldmentParts, Enums::kWeldmentGroupType1},
        {Prop::kWeldmentPreparations, Enums::kWeldmentGroupType2},
        {Prop::kWeldmentInstance, Enums::kWeldmentGroupType3},
        {Prop::WeldmentType(9), Enums::kWeldmentGroupType0},
    };
    for (const auto& [type, group] : groups)
        EXPECT_EQ(Impl::toWeldmentGroup(type), group);

    // Starts at 0 so that the 0xFFFFFFFF written for a view of the whole weldment can be told from
    // an untouched variable.
    unsigned id = 0;
    // For the whole weldment the id 5 and the name are disregarded; otherwise this call would
    // report a change.
    EXPECT_EQ(Impl::setWeldment(info, Prop::kWeldmentAll, 5, L"W"), 0u) << "already the whole";
    EXPECT_EQ(Impl::weldment(info, id), Prop::kWeldmentAll);
    EXPECT_EQ(id, 0xFFFFFFFFu);
    EXPECT_EQ(Impl::setWeldment(info, Prop::kWeldmentInstance, 1, L"Weld2"), Impl::kDirtyWeldment);
    EXPECT_EQ(Impl::weldment(info, id), Prop::kWeldmentInstance);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(info.weldInstanceName(), L"Weld2");
    // An instance is compared by type and id only. A new name with the same id 1 is no change,
    // whereas id 0 in the next call is one.
    EXPECT_EQ(Impl::setWeldment(info, Prop::kWeldmentInstance, 1, L"other"), 0u);
    EXPECT_EQ(Impl::setWeldment(info, Prop::kWeldmentInstance, 0, L"Weld1"), Impl::kDirtyWeldment);
    EXPECT_EQ(Impl::setWeldment(info, Prop::kWeldmentParts, 0, L""), Impl::kDirtyWeldment);
    EXPECT_EQ(info.weldmentGroup(), Enums::kWeldmentGroupType1);
    // The group is held both in the description and in the view data, and the two must agree.
    EXPECT_EQ(info.viewData()->weldmentGroup, Enums::kWeldmentGroupType1);
}

TEST_F(ViewPropertyRules, StylesStoreTheirValueShadingAndInheritance) {
    const struct {
        Prop::ViewStyleType style;
        std::uint32_t stored;
        bool shaded;
    } cases[] = {{Prop::kStyleHiddenLines, 2, false},
                 {Prop::kStyleVisibleLines, 1, false},
                 {Prop::kStyleShadedHiddenLines, 2, true},
                 {Prop::kStyleShadedVisibleLines, 1, true}};
    for (const auto& c : cases) {
        // Each case starts from a style other than its own, so the next call has a real change to
        // report.
        Impl::setViewStyleType(info, Prop::kStyleHiddenLines == c.style
                                         ? Prop::kStyleShadedVisibleLines
                                         : Prop::kStyleHiddenLines);
        EXPECT_EQ(Impl::setViewStyleType(info, c.style), Impl::kDirtyViewStyle);
        EXPECT_EQ(static_cast<std::uint32_t>(info.viewData()->viewStyle), c.stored);
        EXPECT_EQ(info.isShaded(), c.shaded);
        EXPECT_EQ(Impl::viewStyleType(info, false), c.style);
        EXPECT_EQ(Impl::setViewStyleType(info, c.style), 0u);
    }
    // Inheritance is a state of its own that hides the stored style when it is read. Setting it
    // again is no change.
    EXPECT_EQ(Impl::setViewStyleType(info, Prop::kStyleFromParent), Impl::kDirtyViewStyle);
    EXPECT_TRUE(info.inheritStyle());
    EXPECT_EQ(Impl::viewStyleType(info, false), Prop::kStyleFromParent);
    EXPECT_EQ(Impl::viewStyleType(info, true), Prop::kStyleFromParent) << "no parent to ask";
    EXPECT_EQ(Impl::setViewStyleType(info, Prop::kStyleFromParent), 0u);
}

TEST_F(ViewPropertyRules, LabelsAreUpperCasedAndOptionsReportEachChange) {
    makeKind(KoDbViewRep::kSectionView);
    ASSERT_TRUE(editor->setLabelName(L"b2"));
    EXPECT_EQ(editor->labelName(), KoString(L"B2"));

    namespace Enums = kobk::ViewEnums;
    // The other two options are passed back as they are, so the returned bits show that each one
    // is compared separately.
    EXPECT_EQ(Impl::setViewOptions(info, info.viewJustification(), info.refDataState(),
                                   Enums::ERefAndNonRefTreatment(7)),
              Impl::kDirtyRefTreatment);
    // The treatment 7 is repeated and no longer reported, which shows that the first call stored
    // it although it is an unusual value. Only the two new values give bits.
    EXPECT_EQ(Impl::setViewOptions(info, Enums::EViewJustification(5),
                                   Enums::EViewReferenceDataState(6),
                                   Enums::ERefAndNonRefTreatment(7)),
              Impl::kDirtyJustification | Impl::kDirtyRefDataState);
    EXPECT_EQ(info.viewData()->viewJustification, 5u);

    EXPECT_EQ(Impl::setCutInheritance(info, 2), Impl::kDirtyCutInheritance)
        << "2 is not 1 (the default), and bit 0 of it is stored";
    EXPECT_EQ(Impl::cutInheritance(info), 0u);
}

TEST_F(ViewPropertyRules, ModelSpaceSelectionComparesFlagAndIdsInOrder) {
    const KoDbObjectId a = mDocument->database()->modelSpaceId();
    // The dictionary is no model space object. It is only a second valid id, since the selection
    // is compared and not opened.
    const KoDbObjectId b = mDocument->database()->namedObjectsDictionaryId();
    KoDbObjectIdArray ab;
    ab.append(a);
    ab.append(b);
    KoDbObjectIdArray ba;
    ba.append(b);
    ba.append(a);
    EXPECT_EQ(Impl::setModelSpaceSelection(info, false, KoDbObjectIdArray()), 0u);
    EXPECT_EQ(Impl::setModelSpaceSelection(info, true, ab), Impl::kDirtyModelSpaceSelection);
    EXPECT_EQ(Impl::setModelSpaceSelection(info, true, ab), 0u);
    // The same two ids in another order count as a change, so callers must keep the order stable
    // to avoid needless updates.
    EXPECT_EQ(Impl::setModelSpaceSelection(info, true, ba), Impl::kDirtyModelSpaceSelection);
    // The ids are equal here, so the flag alone makes the difference.
    EXPECT_EQ(Impl::setModelSpaceSelection(info, false, ba), Impl::kDirtyModelSpaceSelection);
}

TEST_F(ViewPropertyRules, OrientationListsOfferTheModelSpaceViewFirst) {
    // The order is the one offered to the user and is not sorted by value. Names and types are
    // parallel lists: position 0 is type 1 and position 4 is type 0.
    const std::vector<int> others = {1, 4, 5, 2, 0, 3, 9, 8, 6, 7, 20};
    KoArray<int> types;
    KoArray<KoString> names;
    info.setSourceType(KoDbViewRep::kFile);
    ASSERT_TRUE(editor->availableOrientationTypes(types, names));
    EXPECT_EQ(values(types), others);
    EXPECT_EQ(texts(names).front(), msg(108).str());
    EXPECT_EQ(texts(names)[4], msg(107).str());
    EXPECT_EQ(names.length(), 11);

    // The arrays are emptied before being used again, so that the count of 12 consists of this
    // call's entries only.
    types.removeAll();
    names.removeAll();
    info.setSourceType(KoDbViewRep::kModelSpace);
    editor->availableOrientationTypes(types, names);
    // A model space source offers 21 in front of the 11 others, which moves the rest down by one
    // position.
    ASSERT_EQ(types.length(), 12);
    EXPECT_EQ(types[0], 21);
    EXPECT_EQ(names[0], msg(513));
}

TEST_F(ViewPropertyRules, ViewStyleListsOfferTheParentsStyleOnlyToDerivedViews) {
    KoArray<int> styles;
    KoArray<KoString> names;
    editor->availableViewStyleTypes(styles, names);
    // The message numbers do not follow the style values: style 1 has text 220 and style 2 has
    // 219, and 3 and 4 are swapped in the same way. Sorting either list by itself would break the
    // pairing.
    EXPECT_EQ(values(styles), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{msg(220).str(), msg(219).str(),
                                                       msg(222).str(), msg(221).str()}));

    makeKind(KoDbViewRep::kProjectedView);
    styles.removeAll();
    names.removeAll();
    editor->availableViewStyleTypes(styles, names);
    // The inherited style comes first with value 0, and the four own styles keep their values, so
    // a position equals its value only in this longer list.
    EXPECT_EQ(values(styles), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(names[0], msg(218)) << "without a base view info";

    KoDbViewRepInfo base;
    Impl::setViewStyleType(base, Prop::kStyleShadedHiddenLines);
    editor->setBaseViewRepInfo(&base);
    styles.removeAll();
    names.removeAll();
    editor->availableViewStyleTypes(styles, names);
    // Once the base view is known, the entry shows the style it would give, 222, followed by the
    // inheritance text 218 in brackets.
    EXPECT_EQ(names[0], msg(222) + KoString(L" (") + msg(218) + KoString(L")"));
}

TEST_F(ViewPropertyRules, FixedListsAndDisplayTexts) {
    KoArray<int> types;
    KoArray<KoString> names;
    editor->availableDepthTypes(types, names);
    EXPECT_EQ(values(types), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(texts(names),
              (std::vector<std::wstring>{msg(331).str(), msg(372).str(), msg(332).str()}));
    types.removeAll();
    names.removeAll();
    editor->availableProjectionTypes(types, names);
    // The aligned type, 1, is listed before 0, so a position in this list must not be used as a
    // type.
    EXPECT_EQ(values(types), (std::vector<int>{1, 0}));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{msg(333).str(), msg(334).str()}));

    names.removeAll();
    editor->availableTemplates(names);
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{L"Template1", L"Template2"}));
    // Asking for the current template yields the first of the list when none was chosen. The next
    // check makes sure that this reading does not mark the view as changed.
    EXPECT_EQ(editor->currentTemplate(), KoString(L"Template1"));
    EXPECT_TRUE(editor->notified.empty()) << "no bit for the default template";

    EXPECT_EQ(editor->projectionTypeName(), msg(334));
    info.setSectionMethodAligned(true);
    EXPECT_EQ(editor->projectionTypeName(), msg(333));
    EXPECT_EQ(editor->boundaryTypeName(), msg(646));
    info.setDetailViewModelEdgeType(2);
    EXPECT_EQ(editor->modelEdgeTypeName(), msg(650));
    // Values outside the known range give an empty text instead of that of a neighbouring type.
    info.setDetailViewModelEdgeType(7);
    EXPECT_TRUE(editor->modelEdgeTypeName().isEmpty());
    EXPECT_TRUE(Impl::viewStyleString(Prop::ViewStyleType(5)).isEmpty());
    EXPECT_EQ(editor->viewStyle(), msg(219)) << "a new view's style";
}

TEST_F(ViewPropertyRules, ListsOfTheSourceModelNeedItsQuery) {
    KoArray<KoString> names;
    // Without a query these lists have no source. The calls answer false and add nothing, so a
    // caller can tell this from a list that is merely short.
    EXPECT_FALSE(editor->availableDesignViews(names));
    EXPECT_FALSE(editor->availableMembers(names));
    KoArray<int> types;
    KoArray<unsigned> ids;
    EXPECT_FALSE(editor->availableSheetMetalTypes(types, names));
    EXPECT_FALSE(editor->availableWeldments(types, ids, names));
    EXPECT_TRUE(types.isEmpty());
    EXPECT_TRUE(names.isEmpty());
}

} // namespace

namespace {

// It notes which editor asked and returns the preset mask as the result of the dialog, so no
// window is opened.
class OptionsHost : public NullVelmirHost {
public:
    std::uint64_t showViewOptionsDialog(KoCvViewEditor* asked) override {
        editor = asked;
        return mask;
    }

    KoCvViewEditor* editor = nullptr;
    std::uint64_t mask = 0;
};

TEST_F(ViewPropertyRules, TheOptionsDialogsChangesAreNotified) {
    editor->optionsDialog();
    EXPECT_TRUE(editor->notified.empty()) << "no host, no dialog";
    OptionsHost host;
    KoCorvaneUtil::setKoVelmirHost(&host);
    editor->optionsDialog();
    EXPECT_EQ(host.editor, editor.get());
    EXPECT_TRUE(editor->notified.empty()) << "nothing changed";
    // Two bits are returned at once and have to arrive as a single notification holding both, not
    // as one for each bit.
    host.mask = Impl::kDirtyScale | Impl::kDirtyLOD;
    editor->optionsDialog();
    // The host is local to this test and is unregistered before it goes out of scope. The checks
    // above do not stop the test when they fail, so this line is reached either way.
    KoCorvaneUtil::setKoVelmirHost(nullptr);
    EXPECT_EQ(editor->notified, std::vector<Impl::Bits>{host.mask});
    EXPECT_EQ(editor->dirtyFlags(), host.mask);
}

TEST_F(ViewPropertyRules, AlignmentToTheBaseOfNewAndExistingViews) {
    KoDbDatabase* db = mDocument->database();
    const KoDbObjectId base = testviews::make(db, KoDbViewRep::kFile);
    const KoDbObjectId child = testviews::make(db, KoDbViewRep::kFile, base);
    bool aligned = true;
    EXPECT_FALSE(editor->isAlignedToBase(aligned)) << "a base view has no parent";

    // No view id has been set yet, so the description stands for a new view, and the answer
    // depends on its own flag and the parent's settings.
    info.setViewType(KoDbViewRep::kProjectedView);
    info.setParentViewRepId(base);
    info.setAlignToBase(false);
    EXPECT_FALSE(editor->isAlignedToBase(aligned)) << "a new view without its parent's settings";
    KoDbViewRepInfo parent;
    parent.setViewOrientType(KoDbViewRep::ViewOrientType(1));
    editor->setBaseViewRepInfo(&parent);
    // The variable was true and the flag is false, so the false read afterwards shows that the
    // answer was really written.
    ASSERT_TRUE(editor->isAlignedToBase(aligned));
    EXPECT_FALSE(aligned) << "the new view's own flag";
    // For an isometric parent the question does not apply: the call returns false and leaves the
    // output alone, so callers must look at the return value first.
    parent.setViewOrientType(KoDbViewRep::ViewOrientType(7));
    aligned = true;
    EXPECT_FALSE(editor->isAlignedToBase(aligned)) << "an isometric parent";
    EXPECT_TRUE(aligned) << "left as it was";

    // With an id the existing view decides. The isometric parent settings and the flag from before
    // are still in place, but no longer stand in the way of an answer.
    info.setViewRepId(child);
    ASSERT_TRUE(editor->isAlignedToBase(aligned));
    EXPECT_EQ(aligned, KoDbAssocViewRepActionBodyUtil::isAligned(child));
    info.setViewRepId(base);
    EXPECT_FALSE(editor->isAlignedToBase(aligned)) << "the existing base cannot be aligned";
}

} // namespace
