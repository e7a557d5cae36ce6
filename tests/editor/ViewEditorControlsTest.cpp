// The ribbon's controls enabled by the view and its source, the transfer of
// chosen properties between view descriptions, the cut-body exclusions the
// ribbon hands back and the ribbon's refresh.

#include "ViewEditorServerFixture.h"
#include "kocore/KoEdPromptTesting.h"

#include <functional>
#include <set>
#include <string>

namespace {

using Prop = KoDbViewProp;
using Control = KoCvViewEditor::ControlType;

// The editor with the protected settings transfer and body selection in reach.
class ControlsEditor : public TestEditor {
public:
    using KoCvViewEditorImpl::applySettings;
    using KoCvViewEditorImpl::setSelectingBodies;
};

// One row of the table: a state of the description and the editor. The loop first restores a
// file-sourced base view with no query and nothing being chosen, so setUp needs to state only what
// makes its row different.
struct Enabling {
    const char* name;
    std::function<void(KoDbViewRepInfo&, ControlsEditor&)> setUp;
    // Must be in ascending order, because the loop collects the enabled controls by counting
    // upwards and the two vectors are compared element by element.
    std::vector<int> enabled; // every other control of 0 to 40 is disabled
};

// Adds a second editor beside the inherited one. The two table tests use the ControlsEditor type
// for its widened access, while the exclusion and refresh tests drive the inherited editor.
class ViewEditorControls : public ViewEditorServerTest {
protected:
    // The base runs first so that the database and the model files exist before the extra editor
    // does. TearDown goes the other way round, so this editor and the query it owns are gone
    // before the base takes its parts down.
    void SetUp() override {
        ViewEditorServerTest::SetUp();
        controls = std::make_unique<ControlsEditor>();
    }
    void TearDown() override {
        controls.reset();
        ViewEditorServerTest::TearDown();
    }

    // The query of a model file of the statements, owned by the editor.
    void query(const std::string& name, const std::string& statements) {
        // The query is filled before the editor takes ownership of it. A failing ASSERT returns
        // from this helper alone, so the row that called it would still be compared, with no query
        // set.
        auto made = std::make_unique<KoCvViewSourceDocInfoQuery>(KoDbViewRep::kFile);
        ASSERT_EQ(made->query(modelFile(name, statements), true), KoCv::eOk);
        controls->setSourceDocInfoQuery(std::move(made));
    }

    std::unique_ptr<ControlsEditor> controls;
};

TEST_F(ViewEditorControls, ControlsFollowTheViewAndItsSource) {
    // What a base view of a part file enables. Rows that only add to this go through with(). The
    // section, detail, model-space and cloud-model rows spell out their lists because they also
    // lose some of these: a section view, for example, has neither 12 nor 25.
    const std::vector<int> always{0, 1, 2, 3, 12, 15, 16, 18, 21, 24, 25};
    // The base comes in by value, so the shared list stays as it is. Sorting restores the order
    // the comparison needs: adding 5, 6, 7 and 17 gives 0, 1, 2, 3, 5, 6, 7, 12, 15, 16, 17, 18,
    // 21, 24, 25.
    auto with = [](std::vector<int> base, std::initializer_list<int> more) {
        base.insert(base.end(), more);
        std::sort(base.begin(), base.end());
        return base;
    };
    const Enabling rows[] = {
        {"a part's base view", [&](auto&, auto&) { query("part.kmodel", "kind part\n"); }, always},
        {"an assembly's base view",
         [&](auto&, auto&) {
             // The positional-rep statement is what brings control 6. The next row queries an
             // assembly without it and expects the same list less 6.
             query("assembly.kmodel", "kind assembly\npositional-rep \"Open\" active\n");
         },
         with(always, {5, 6, 7, 17})},
        {"an assembly without positional representations",
         [&](auto&, auto&) { query("plain.kmodel", "kind assembly\n"); }, with(always, {5, 7, 17})},
        {"a weldment", [&](auto&, auto&) { query("welded.kmodel", "kind weldment\n"); },
         with(always, {8})},
        {"a presentation", [&](auto&, auto&) { query("shown.kmodel", "kind presentation\n"); },
         with(always, {11, 17, 22})},
        {"a folded sheet-metal part",
         [&](auto&, auto&) { query("folded.kmodel", "kind sheet-metal\nflat-pattern\n"); },
         with(always, {10})},
        {"its flat pattern",
         [&](KoDbViewRepInfo& info, auto&) {
             query("flat.kmodel", "kind sheet-metal\nflat-pattern\n");
             // The model is the same as in the row above, so control 20 comes from this flag on
             // the description and not from the source, which accounts for 10.
             info.setWantFlatPattern(true);
         },
         with(always, {10, 20})},
        {"tangent edges shown",
         [&](KoDbViewRepInfo& info, auto&) {
             query("part.kmodel", "kind part\n");
             info.setShowTangentEdges(true);
         },
         with(always, {19})},
        {"a model-space base view",
         [](KoDbViewRepInfo& info, auto&) { info.setSourceType(KoDbViewRep::kModelSpace); },
         {0, 1, 2, 3, 12, 15, 16, 17, 18, 24, 25}},
        {"a cloud-model base view",
         [](KoDbViewRepInfo& info, auto&) { info.setSourceType(KoDbViewRep::kMerrow); },
         {0, 1, 2, 3, 12, 15, 16, 17, 18, 21, 24}},
        {"a section view at a distance",
         [&](KoDbViewRepInfo& info, auto&) {
             query("part.kmodel", "kind part\n");
             info.setViewType(KoDbViewRep::kSectionView);
             // The distance depth is what enables 29 and 30. The full section row below leaves the
             // depth type at its default and expects the same list without those two.
             info.setSectionDepthType(Prop::kDepthDistance);
         },
         {0, 1, 2, 3, 15, 16, 18, 21, 24, 27, 28, 29, 30, 31, 32, 33, 34}},
        {"a full section view",
         [&](KoDbViewRepInfo& info, auto&) {
             query("part.kmodel", "kind part\n");
             info.setViewType(KoDbViewRep::kSectionView);
         },
         {0, 1, 2, 3, 15, 16, 18, 21, 24, 27, 28, 31, 32, 33, 34}},
        {"a detail view",
         [&](KoDbViewRepInfo& info, auto&) {
             query("part.kmodel", "kind part\n");
             // Compared with the full section row, a detail view loses 24, 27, 28 and 34 and gains
             // 35 and 36.
             info.setViewType(KoDbViewRep::kDetailView);
         },
         {0, 1, 2, 3, 15, 16, 18, 21, 31, 32, 33, 35, 36}},
        {"an edited base view",
         [&](auto&, ControlsEditor& editor) {
             query("part.kmodel", "kind part\n");
             // The test editor's mode() answers kEditing while this is set, which adds control 14.
             editor.editing = true;
         },
         with(always, {14})},
        {"bodies being chosen for a base view",
         [](auto&, ControlsEditor& editor) { editor.setSelectingBodies(true); },
         {16, 26}},
        {"bodies being chosen for a section view",
         [](KoDbViewRepInfo& info, ControlsEditor& editor) {
             // While bodies are being chosen nearly everything is disabled, whatever the view.
             // Control 26 stays enabled for a base view, as the row above shows, but not for a
             // section view, which keeps 16 alone.
             info.setViewType(KoDbViewRep::kSectionView);
             editor.setSelectingBodies(true);
         },
         {16}},
    };
    for (const Enabling& row : rows) {
        // A new description for each row, so no setting leaks from one row into the next. The
        // editor keeps only its address, which is why the next pass, or the null after the loop,
        // replaces it before the editor is asked again.
        KoDbViewRepInfo viewInfo;
        viewInfo.setDatabase(database());
        viewInfo.setSourceType(KoDbViewRep::kFile);
        controls->setActiveViewRepInfo(&viewInfo);
        // Without this the previous row's model would still decide controls in rows that make no
        // query, such as the model-space one.
        controls->setSourceDocInfoQuery(nullptr);
        controls->setSelectingBodies(false);
        controls->editing = false;
        row.setUp(viewInfo, *controls);
        std::vector<int> enabled;
        // Starts below zero to show that negative control values are answered as disabled: no
        // expected list holds one, so an enabled -1 would fail every row.
        for (int control = -2; control <= 40; ++control)
            if (controls->isControlEnabled(Control(control)))
                enabled.push_back(control);
        EXPECT_EQ(enabled, row.enabled) << row.name;
    }
    controls->setActiveViewRepInfo(nullptr);
    // Control 29 was enabled in the section row with a distance, so the refusal here comes from
    // the absent description.
    EXPECT_FALSE(controls->isControlEnabled(Control(29)));
}

// One group of settings: the mask that selects it and a predicate that recognises the source's
// values in a description. A new group needs a value set in the source that its predicate can tell
// from the default.
struct Transfer {
    std::uint64_t mask;
    std::function<bool(const KoDbViewRepInfo&)> copied;
};

TEST_F(ViewEditorControls, SettingsTransferCopiesTheMasksGroupsOnly) {
    KoDbViewRepInfo source;
    source.setDatabase(database());
    ControlsEditor::setViewStyleType(source, Prop::kStyleShadedHiddenLines);
    source.setShowTangentEdges(true);
    ControlsEditor::setScale(source, KoDbObjectId::kNull, 0.25);
    source.setViewJustification(kobk::ViewEnums::EViewJustification(1));
    source.setRefDataState(kobk::ViewEnums::EViewReferenceDataState(1));
    source.setRefAndNonRefTreatment(kobk::ViewEnums::ERefAndNonRefTreatment(1));
    source.setDesignView(KoString(L"Top"));
    source.setPositionalName(KoString(L"Open"));
    source.setLOD(KoString(L"Simple"));
    source.setWeldmentGroup(kobk::ViewEnums::kWeldmentGroupType3);
    source.setWeldmentInstanceId(4);
    source.setWeldInstanceName(KoString(L"Seam"));
    source.setMemberName(KoString(L"M2"));
    source.setWantFlatPattern(true);
    source.setPresentationView(KoString(L"Exploded"));
    source.setViewOrientType(KoDbViewRep::ViewOrientType(3));
    // Eye (0, 0, 5) and target (1, 0, 5) give the view direction (1, 0, 0), which the custom
    // orientation's predicate looks for. The source's own orientation type is 3, so the
    // kCustomOrient expected there has to be written by the transfer itself.
    source.setEye({0, 0, 5});
    source.setTarget({1, 0, 5});
    source.setUpVector({0, 0, 1});
    KoDbObjectIdArray bodies;
    // Any valid object id will do here, since the predicate asks only whether the selection is
    // partial.
    bodies.append(database()->namedObjectsDictionaryId());
    source.setPartialMSView(true, bodies);

    const Transfer transfers[] = {
        {0x1,
         [](auto& i) {
             return ControlsEditor::viewStyleType(i, false) == Prop::kStyleShadedHiddenLines;
         }},
        {0x2, [](auto& i) { return i.showTangentEdges(); }},
        {0x4, [](auto& i) { return ControlsEditor::scale(i, false) == 0.25; }},
        // Any one of the three option bits copies all three.
        {0x10,
         [](auto& i) {
             return i.viewJustification() == 1 && i.refDataState() == 1 &&
                    i.refAndNonRefTreatment() == 1;
         }},
        {0x40, [](auto& i) { return i.designView() == L"Top"; }},
        {0x80, [](auto& i) { return i.positionalName() == L"Open"; }},
        {0x100, [](auto& i) { return i.LOD() == L"Simple"; }},
        {0x200,
         [](auto& i) {
             return i.weldmentGroup() == kobk::ViewEnums::kWeldmentGroupType3 &&
                    i.weldmentInstanceId() == 4 && i.weldInstanceName() == L"Seam";
         }},
        {0x400, [](auto& i) { return i.memberName() == L"M2"; }},
        {0x800, [](auto& i) { return i.wantFlatPattern(); }},
        {0x1000, [](auto& i) { return i.presentationView() == L"Exploded"; }},
        {0x2000, [](auto& i) { return i.viewOrientType() == KoDbViewRep::ViewOrientType(3); }},
        {0x200000000,
         [](auto& i) {
             return i.viewOrientType() == KoDbViewRep::kCustomOrient &&
                    (i.target() - i.eye()).normal() == KoGeVector3d(1, 0, 0);
         }},
        {0x100000, [](auto& i) { return i.isPartialMSView(); }},
    };
    for (const Transfer& transfer : transfers) {
        KoDbViewRepInfo untouched;
        untouched.setDatabase(database());
        // Starts as a copy of the untouched description, so a later difference between the two can
        // only come from the transfer.
        KoDbViewRepInfo destination = untouched;
        ControlsEditor::applySettings(destination, source, transfer.mask, KoString(L"ignored"));
        EXPECT_TRUE(transfer.copied(destination)) << std::hex << transfer.mask;
        // Nothing of any other group came along, but what the rules tie
        // together: both orientation groups write the orientation, the
        // visibility word holds the flat pattern, a custom orientation shows
        // tangent edges.
        const std::set<std::pair<std::uint64_t, std::uint64_t>> tied{
            {0x2000, 0x200000000}, {0x200000000, 0x2000}, {0x2, 0x800}, {0x200000000, 0x2}};
        // The tied pairs are directional, the transferred mask first. Copying 0x2 may therefore
        // change what the 0x800 predicate sees, but copying 0x800 must still leave tangent edges
        // alone, and that direction is checked.
        for (const Transfer& other : transfers) {
            if (other.mask != transfer.mask && !tied.count({transfer.mask, other.mask})) {
                // Compared with the untouched description and not with false, so a predicate that
                // already holds by default doesn't count as a leak.
                EXPECT_EQ(other.copied(destination), other.copied(untouched))
                    << std::hex << transfer.mask << " brought " << other.mask;
            }
        }
    }
    KoDbViewRepInfo destination;
    destination.setDatabase(database());
    // A copy by value, taken before the call. Comparing the whole view data also catches fields
    // that no predicate above reads.
    const kobk::ViewData before = *destination.viewData();
    ControlsEditor::applySettings(destination, source, 0x400000 | 0x4000000 | 0x800000000, {});
    EXPECT_TRUE(*destination.viewData() == before) << "bits outside the groups copy nothing";
}

TEST_F(ViewEditorControls, ExclusionsFromTheRibbonReplaceTheSet) {
    // No description: nothing happens.
    editor->setActiveViewRepInfo(nullptr);
    editor->handleCutBodyEvent(R"({"EXCL":[[1,2]]})");
    EXPECT_TRUE(editor->notified.empty());
    editor->setActiveViewRepInfo(&info);

    // When reported is false the text is refused as a whole: paths then repeats the earlier set
    // and no notification is expected.
    struct Case {
        const char* text;
        bool reported;
        KoDbOccurrencePathSet paths;
    };
    // Not empty, so that a refused text, which leaves {9}, can be told from an accepted one that
    // empties the set.
    const KoDbOccurrencePathSet before{{9}};
    // In the first text the repeated [1,2] collapses and the bare 7 becomes an empty path, leaving
    // three paths. In the second, objects are read like lists by their member values, so b gives
    // {4, 5}. A missing or non-list EXCL still counts as an accepted, empty set. The last number
    // is 2 to the 64th, one more than an unsigned 64-bit value holds.
    const Case cases[] = {
        {R"({"EXCL":[[1,2],[1],[1,2],7]})", true, {{}, {1}, {1, 2}}},
        {R"({"EXCL":{"a":[3],"b":{"x":4,"y":5}}})", true, {{3}, {4, 5}}},
        {R"({"OTHER":1})", true, {}},
        {R"({"EXCL":"no list"})", true, {}},
        {"not json", false, before},
        {R"([1,2])", false, before},
        {R"({"EXCL":[[-1]]})", false, before},
        {R"({"EXCL":[[1.5]]})", false, before},
        {R"({"EXCL":[["1"]]})", false, before},
        {R"({"EXCL":[[18446744073709551616]]})", false, before},
    };
    for (const Case& c : cases) {
        // Restored for each case, because an accepted text replaces the set and would otherwise be
        // the next case's starting point.
        info.setExcludedCutBodies(before);
        editor->notified.clear();
        editor->handleCutBodyEvent(c.text);
        EXPECT_EQ(info.excludedCutBodies(), c.paths) << c.text;
        EXPECT_EQ(editor->notified, c.reported ? std::vector<KoCvViewEditorImpl::Bits>{0x800000000}
                                               : std::vector<KoCvViewEditorImpl::Bits>{})
            << c.text;
    }
    // Only a view that exists marks its exclusions changed.
    EXPECT_FALSE(info.isExcludedCutBodiesChanged());
    info.setViewRepId(database()->namedObjectsDictionaryId());
    // The last case was refused, so the set still holds {9} and the empty list really changes it.
    // The view rep id set just before is what lets the change be marked.
    editor->handleCutBodyEvent(R"({"EXCL":[]})");
    EXPECT_TRUE(info.isExcludedCutBodiesChanged());
    // Outside cloud-model mode there is no cut-body list.
    EXPECT_EQ(editor->getCutBodyList(), "");
}

TEST_F(ViewEditorControls, RibbonRefreshAsksForARepopulationFirst) {
    // Both calls update the data item, but only the one with true raises the repopulation request.
    // The counts are absolute, so the counter has to stand at zero when the test starts.
    editor->updateRibbon(false);
    EXPECT_FALSE(editor->repopulateRibbonRequest());
    EXPECT_EQ(kotest::dataItemUpdates(), 1);
    editor->updateRibbon(true);
    EXPECT_TRUE(editor->repopulateRibbonRequest());
    EXPECT_EQ(kotest::dataItemUpdates(), 2);
}

} // namespace
