// The rules and lists that depend on the source model, as the source query
// describes model files on the stand-in server.

#include "ViewEditorServerFixture.h"

namespace {

using Impl = KoCvViewEditorImpl;
using Prop = KoDbViewProp;

// The empty derivation gives these tests a suite name of their own while they keep the set-up of
// the base fixture.
class ViewSourceRules : public ViewEditorServerTest {};

TEST_F(ViewSourceRules, SheetMetalIsOfferedAndSetOnlyForSheetMetalModels) {
    querySource(modelFile("flat.kmodel", "kind sheet-metal\nflat-pattern\n"));
    KoArray<int> types;
    KoArray<KoString> names;
    ASSERT_TRUE(editor->availableSheetMetalTypes(types, names));
    // Value 1 is the flat pattern's entry: it goes away further down, when the model file has no
    // flat-pattern line and the list is just {0}.
    EXPECT_EQ(values(types), (std::vector<int>{0, 1}));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{msg(211).str(), msg(212).str()}));
    ASSERT_TRUE(editor->setSheetMetal(Prop::kFlatPattern));
    EXPECT_TRUE(info.wantFlatPattern());
    // One accepted setter call gives one notification, and that carries the sheet metal bit alone.
    EXPECT_EQ(editor->notified, std::vector<Impl::Bits>{Impl::kDirtySheetMetal});
    EXPECT_TRUE(KoCvAnnotationMonitorToggle::isSet()) << "a representation setter";

    querySource(modelFile("folded.kmodel", "kind sheet-metal\n"));
    // The arrays are emptied before reuse so that the next expectation sees nothing left over from
    // the first list.
    types.removeAll();
    names.removeAll();
    editor->availableSheetMetalTypes(types, names);
    EXPECT_EQ(values(types), std::vector<int>{0}) << "no flat pattern to offer";

    // The query still describes the sheet-metal model here, so the refusal can come from the
    // source type alone.
    info.setSourceType(KoDbViewRep::kMerrow);
    EXPECT_FALSE(editor->setSheetMetal(Prop::kFolded)) << "only model files";
    querySource(modelFile("part.kmodel", "kind part\n"));
    // With the source type back at file, the kind of the model, a part, is what is left to refuse
    // the setter and the list.
    info.setSourceType(KoDbViewRep::kFile);
    EXPECT_FALSE(editor->setSheetMetal(Prop::kFolded));
    types.removeAll();
    EXPECT_FALSE(editor->availableSheetMetalTypes(types, names));
}

TEST_F(ViewSourceRules, WeldmentsListTheirGroupsThenEachWeldInstance) {
    querySource(modelFile("welded.kmodel",
                          "kind weldment\nweld-instance \"Seam\"\nweld-instance \"Fillet\"\n"));
    KoArray<int> types;
    KoArray<unsigned> ids;
    KoArray<KoString> names;
    ASSERT_TRUE(editor->availableWeldments(types, ids, names));
    // Three group rows come first, then one row per weld instance. The instance rows share type 3
    // and differ in their ids, 0 and 1, while a group row has no instance and carries 0xFFFFFFFF.
    EXPECT_EQ(values(types), (std::vector<int>{0, 1, 2, 3, 3}));
    EXPECT_EQ(values(ids), (std::vector<unsigned>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1}));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{msg(205).str(), msg(206).str(),
                                                       msg(207).str(), L"Seam", L"Fillet"}));

    // Index 1 picks the second instance in file order, Fillet. The setter takes the name from the
    // query and stores it beside the index, and weldment() hands the index back through its
    // reference argument.
    ASSERT_TRUE(editor->setWeldment(Prop::kWeldmentInstance, 1));
    EXPECT_EQ(info.weldInstanceName(), L"Fillet");
    EXPECT_EQ(info.weldmentInstanceId(), 1u);
    unsigned id = 0;
    EXPECT_EQ(editor->weldment(id), Prop::kWeldmentInstance);
    EXPECT_EQ(id, 1u);
}

TEST_F(ViewSourceRules, AWeldInstanceIndexPastTheQuerysInstancesIsRefused) {
    querySource(modelFile("welded.kmodel", "kind weldment\nweld-instance \"Seam\"\n"));
    // A copy by value, so that a refused call can be checked for leaving the whole record as it
    // was, not just the weldment fields.
    const kobk::ViewData before = *info.viewData();
    // With one instance in the query, 0 is the sole index in range. 1 is the first one past the
    // end, and 0xFFFFFFFF is the id the list gives to group rows.
    for (unsigned index : {1u, 2u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(editor->setWeldment(Prop::kWeldmentInstance, index)) << index;
        EXPECT_TRUE(*info.viewData() == before);
    }
    EXPECT_EQ(editor->dirtyFlags(), 0u);
    EXPECT_TRUE(editor->notified.empty());
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    // Index 0 still works afterwards, which shows that the index caused the refusals and that they
    // left the editor usable.
    EXPECT_TRUE(editor->setWeldment(Prop::kWeldmentInstance, 0));
}

TEST_F(ViewSourceRules, RepresentationAndMemberListsComeFromTheQuery) {
    querySource(modelFile("family.kmodel", "kind varlet\ndesign-view \"Default\" active\n"
                                           "design-view \"Top\"\nmember \"M1\" active\n"
                                           "member \"M2\"\nlevel-of-detail \"Master\" active\n"));
    KoArray<KoString> names;
    ASSERT_TRUE(editor->availableDesignViews(names));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{L"Default", L"Top"}));
    names.removeAll();
    ASSERT_TRUE(editor->availableMembers(names));
    EXPECT_EQ(texts(names), (std::vector<std::wstring>{L"M1", L"M2"}));
    names.removeAll();
    EXPECT_FALSE(editor->availablePositionals(names)) << "the model has none";
    EXPECT_TRUE(editor->hasMembers());
    EXPECT_TRUE(editor->isVarlet());

    // The query keeps its answers about the family model. Changing the source type must be enough
    // to hide the members and the kind, so these functions cannot rely on the query alone.
    info.setSourceType(KoDbViewRep::kModelSpace);
    names.removeAll();
    EXPECT_FALSE(editor->availableMembers(names));
    EXPECT_FALSE(editor->hasMembers());
    EXPECT_FALSE(editor->isVarlet()) << "model kinds are those of model files";
}

TEST_F(ViewSourceRules, ModelKindsFollowTheQuerysFlags) {
    querySource(modelFile("assembly.kmodel", "kind assembly\n"));
    EXPECT_TRUE(editor->isAssembly());
    EXPECT_FALSE(editor->isPart());
    EXPECT_FALSE(editor->isWeldment());
    querySource(modelFile("part.kmodel", "kind part\n"));
    EXPECT_TRUE(editor->isPart());
    // This was true after the first query, so a second query has to replace the flags of the one
    // before it and not add to them.
    EXPECT_FALSE(editor->isAssembly());
    EXPECT_FALSE(editor->hasFlatPattern());
}

TEST_F(ViewSourceRules, ACopiedEditorOwnsACopyOfTheQuery) {
    querySource(modelFile("assembly.kmodel", "kind assembly\n"));
    auto copy = std::make_unique<TestEditor>(*editor);
    ASSERT_NE(copy->sourceDocInfoQuery(), nullptr);
    EXPECT_NE(copy->sourceDocInfoQuery(), editor->sourceDocInfoQuery());
    EXPECT_TRUE(copy->isAssembly());
    TestEditor assigned;
    // The assignment is made from the copy, which is destroyed next. A shared query pointer would
    // then dangle in the assigned editor.
    assigned = *copy;
    EXPECT_NE(assigned.sourceDocInfoQuery(), copy->sourceDocInfoQuery());
    copy.reset();
    EXPECT_TRUE(editor->isAssembly()) << "the original's query outlives the copy";
    EXPECT_TRUE(assigned.isAssembly());
    // The last of the other two owners goes, so the assigned editor can answer from nothing but
    // its own query.
    editor.reset();
    EXPECT_TRUE(assigned.isAssembly());
}

} // namespace
