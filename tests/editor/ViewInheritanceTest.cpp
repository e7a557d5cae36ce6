// Inherited style and scale read through real parent views: a base view and
// two projected views of it in a row on the stand-in server, each a view rep
// of the host drawing, the projected ones inheriting from their parents.

#include "ViewEditorServerFixture.h"

#include "kodb/KoDbScaleList.h"
#include "modelserver/testing.h"
#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/testing.h"

namespace {

using Impl = KoCvViewEditorImpl;
using Prop = KoDbViewProp;
using Flags = kobk::ViewData;

// Builds a chain in which mSecond inherits from mFirst and mFirst from mBase, the one view with a
// style and scale of its own. The fixture's info stands for a further view that is being described
// and is not yet made.
class ViewInheritance : public ViewEditorServerTest {
protected:
    void SetUp() override {
        ViewEditorServerTest::SetUp();
        KoDbObjectIdArray scales;
        KoDbScaleList::scaleIds(database(), scales);
        // The tests compare scale ids with this one, so they rely on the database's list having
        // "1:2" in second place.
        mHalf = scales[1]; // "1:2"

        std::vector<std::uint8_t> block;
        serverView(win::fromUtf8(mBracket.string()), block);
        KoDbViewRepInfo baseInfo = testviews::info(database(), KoDbViewRep::kFile);
        baseInfo.setScale(mHalf, 0.5);
        mBase = testviews::make(baseInfo, block);
        // The inherit flags are cleared so that a walk up the parents ends at this view. Style 2
        // together with the shaded flag is what the tests read back as kStyleShadedHiddenLines.
        editRecord(mBase, [](kobk::ViewData& r) {
            r.scale = 0.5;
            r.viewStyle = kobk::ViewEnums::EViewStyle(2);
            r.setFlag(Flags::kShaded, true);
            r.setFlag(Flags::kInheritStyle, false);
            r.setFlag(Flags::kInheritScale, false);
        });
        mFirst = projected(mBase);
        mSecond = projected(mFirst);
    }

    // Reads the whole record, lets the caller change it and writes it back, so fields the caller
    // leaves alone keep their values. A failed ASSERT returns from this helper alone: the write is
    // skipped, but the calling test runs on.
    template <class Edit>
    void editRecord(const KoDbObjectId& viewRep, Edit edit) {
        kobk::ViewData record;
        ASSERT_EQ(
            drawings().getDrawingViewDataById(doc(), serverIdOf(viewRep), true, record, nullptr),
            KoCv::eOk);
        edit(record);
        ASSERT_EQ(drawings().editView(doc(), serverIdOf(viewRep), record, nullptr), KoCv::eOk);
    }

    // A projected view of the parent that inherits its style and scale.
    KoDbObjectId projected(const KoDbObjectId& parent) {
        ViewId view = 0;
        // EXPECT is used here because ASSERT needs a function that returns void, and this one
        // returns the new id.
        EXPECT_EQ(drawings().addProjectedView(doc(), serverIdOf(parent), KoCorvaneObj::kRight,
                                              KoGePoint3d(80, 0, 0), view, nullptr),
                  KoCv::eOk);
        std::vector<std::uint8_t> block;
        EXPECT_TRUE(takeBlock(block));
        // The parent's id goes into the drawing's description as well, so the view rep is tied to
        // its parent in the drawing and not just on the server.
        const KoDbObjectId made =
            testviews::make(testviews::info(database(), KoDbViewRep::kFile, parent), block);
        editRecord(made, [](kobk::ViewData& r) {
            r.setFlag(Flags::kInheritStyle, true);
            r.setFlag(Flags::kInheritScale, true);
            r.scale = 0.5;
        });
        return made;
    }

    // The description of a new projected view of the parent, inheriting both.
    void describeNewChildOf(const KoDbObjectId& parent) {
        // Changes the description alone; neither the server nor the drawing gets a new view. A
        // test still has to set the editor's base info if it wants the parent's entry in the scale
        // list.
        info.setViewType(KoDbViewRep::kProjectedView);
        info.setParentViewRepId(parent);
        info.setInheritStyle(true);
        info.setInheritScale(true);
    }

    KoDbObjectId mHalf;
    KoDbObjectId mBase;
    KoDbObjectId mFirst;
    KoDbObjectId mSecond;
};

// Both projected views inherit, so the walk passes them and stops at mBase. With the flag false no
// parent is consulted: the answer is the inherit setting itself, kStyleFromParent for the style
// and -1.0 for the scale.
TEST_F(ViewInheritance, StyleAndScaleComeFromTheBaseTwoParentsUp) {
    describeNewChildOf(mSecond);
    EXPECT_EQ(editor->viewStyleType(true), Prop::kStyleShadedHiddenLines);
    EXPECT_EQ(editor->viewStyleType(false), Prop::kStyleFromParent);
    KoDbObjectId scaleId;
    EXPECT_EQ(Impl::scale(scaleId, info, true), 0.5);
    EXPECT_EQ(scaleId, mHalf) << "the base's named scale";
    // scaleId still holds mHalf from the call before, so the null id below shows that the call
    // clears it.
    EXPECT_EQ(Impl::scale(scaleId, info, false), -1.0);
    EXPECT_TRUE(scaleId.isNull());
}

// The parent's entry goes in at index 0 and moves the named scales down by one: "1:4" is at 3 here
// and would be at 2 without it.
TEST_F(ViewInheritance, TheScaleListOffersTheParentsScaleFirst) {
    KoDbViewRepInfo parentInfo;
    ASSERT_TRUE(KoCvViewRepUtil::initialViewRepInfo(mSecond, &parentInfo, nullptr));
    describeNewChildOf(mSecond);
    // The list takes its first entry from this info, which must outlive the editor's use of it.
    editor->setBaseViewRepInfo(&parentInfo);
    const KoString fromParent = KoString(L"1:2 (") + msg(218) + KoString(L")");
    KoArray<KoString> names;
    ASSERT_TRUE(editor->availableScales(names));
    EXPECT_EQ(names[0], fromParent);
    EXPECT_EQ(editor->scaleIndex(), 0);
    EXPECT_EQ(editor->scaleString(), fromParent);

    // Choosing a named scale ends the inheritance; choosing the parent's entry by its text below
    // turns it on again.
    ASSERT_TRUE(editor->setScaleIndex(3)); // "1:4"
    EXPECT_FALSE(info.inheritScale());
    EXPECT_EQ(info.scale(), 0.25);
    EXPECT_EQ(editor->scaleString(), KoString(L"1:4"));
    ASSERT_TRUE(editor->setScale(fromParent.kwsz())) << "the entry's own text";
    EXPECT_TRUE(info.inheritScale());
    EXPECT_EQ(info.scaleId(), mHalf) << "the parent's named scale is taken";

    // The description still inherits, but the refreshed list has no entry that stands for it,
    // hence -1.
    editor->scaleListRefresh();
    EXPECT_EQ(editor->scaleIndex(), -1) << "no from-parent entry until the base is set again";
}

TEST_F(ViewInheritance, ASetStyleOfZeroTakesTheParentsEffectiveStyle) {
    info.setViewType(KoDbViewRep::kProjectedView);
    info.setParentViewRepId(mSecond);
    // Starts from a style of its own, so that the inherit flag and the shading seen below can come
    // from nothing but the call under test.
    Impl::setViewStyleType(info, Prop::kStyleVisibleLines);
    // Besides setting the flag, this copies the style found at the top of the chain into the
    // description: shaded, with style 2.
    ASSERT_TRUE(editor->setViewStyleType(Prop::kStyleFromParent));
    EXPECT_TRUE(info.inheritStyle());
    EXPECT_TRUE(info.isShaded()) << "the base's shaded style is stored";
    EXPECT_EQ(static_cast<std::uint32_t>(info.viewData()->viewStyle), 2u);
}

TEST_F(ViewInheritance, AParentChainThatLoopsCannotBeReadAndEnds) {
    // With mBase tied to mSecond the parents run mSecond, mFirst, mBase and back to mSecond.
    ASSERT_EQ(kotest::linkViewReps(mBase, mSecond), Vorn::eOk);
    // The link alone makes no endless walk, because a view that does not inherit ends it. mBase
    // has to inherit as well.
    editRecord(mBase, [](kobk::ViewData& r) {
        r.setFlag(Flags::kInheritStyle, true);
        r.setFlag(Flags::kInheritScale, true);
    });
    describeNewChildOf(mSecond);
    EXPECT_EQ(editor->viewStyleType(true), Prop::kStyleFromParent);
    // Begins with a real id, so that the null id below proves the failed reading wrote to it.
    KoDbObjectId scaleId = mHalf;
    EXPECT_EQ(Impl::scale(scaleId, info, true), 1.0) << "as for a parent that cannot be read";
    EXPECT_TRUE(scaleId.isNull());

    KoDbViewRepInfo looped;
    ASSERT_TRUE(KoCvViewRepUtil::initialViewRepInfo(mFirst, &looped, nullptr));
    EXPECT_EQ(Impl::viewStyleType(looped, true), Prop::kStyleFromParent)
        << "starting inside the loop";
    EXPECT_EQ(Impl::scale(looped, true), 1.0);
}

// The chain breaks one level above the direct parent. The 0.5 in mSecond's own record is not used
// as a stand-by: the scale falls back to 1.0 and the style to kStyleFromParent.
TEST_F(ViewInheritance, AParentThatCannotBeReadGivesStyleZeroAndScaleOne) {
    describeNewChildOf(mSecond);
    ASSERT_EQ(drawings().deleteView(doc(), serverIdOf(mFirst), nullptr), KoCv::eOk)
        << "the server no longer knows the first projected view";
    EXPECT_EQ(editor->viewStyleType(true), Prop::kStyleFromParent);
    EXPECT_EQ(Impl::scale(info, true), 1.0);
}

TEST_F(ViewInheritance, ABaseViewsGettersAndSettersAskTheServerNothing) {
    KoDbViewRepInfo baseInfo;
    ASSERT_TRUE(KoCvViewRepUtil::initialViewRepInfo(mBase, &baseInfo, nullptr));
    editor->setActiveViewRepInfo(&baseInfo);
    editor->setBaseViewRepInfo(nullptr);
    // Counted after the base view has been read into baseInfo, so calls made by that reading are
    // left out.
    const std::size_t calls = kotest::serverCallLog().size();

    EXPECT_EQ(editor->viewStyleType(true), Prop::kStyleShadedHiddenLines);
    EXPECT_EQ(Impl::scale(baseInfo, true), 0.5);
    EXPECT_EQ(editor->scaleIndex(), 1);
    EXPECT_EQ(editor->scaleString(), KoString(L"1:2"));
    EXPECT_TRUE(editor->setViewStyleType(Prop::kStyleVisibleLines));
    EXPECT_TRUE(editor->setScale(L"1:4"));
    EXPECT_TRUE(editor->setVisibility(2));
    EXPECT_TRUE(editor->setOrientation(KoDbViewRep::ViewOrientType(6)));
    EXPECT_TRUE(editor->setDesignView(L"Top"));
    EXPECT_TRUE(editor->setCustomOrientation({1, 0, 0}, {0, 0, 1}));
    KoArray<int> styles;
    KoArray<KoString> names;
    editor->availableViewStyleTypes(styles, names);
    EXPECT_EQ(kotest::serverCallLog().size(), calls);

    // The counter-check: reading through a parent does add to the log, so the equal counts above
    // are not the result of a log that records nothing.
    describeNewChildOf(mBase);
    editor->setActiveViewRepInfo(&info);
    editor->viewStyleType(true);
    EXPECT_GT(kotest::serverCallLog().size(), calls) << "a projected view reads its parent";
}

} // namespace
