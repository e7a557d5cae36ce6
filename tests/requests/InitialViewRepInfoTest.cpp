// The description of an existing view, filled from a record crafted on the
// stand-in server and from the view's own objects in the host drawing.

#include "ViewRepServerFixture.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/testing.h"
#include "kopal/testing.h"
#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbViewLabel.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/testing.h"

#include <initializer_list>

namespace {

using Body = KoDbAssocViewRepActionBodyUtil;
namespace Enums = kobk::ViewEnums;

// Checks KoCvViewRepUtil::initialViewRepInfo, which describes a view from the server's record, the
// view's own objects and, for an inherited scale, its parent. Most tests build a view, put a
// crafted record on the server with setRecord, and compare the description that filled returns.
// Where two sources hold the same property they are given different values, so the result shows
// which one won. Objects opened for write are closed before the description is read. Flag sets are
// written as bit positions, so bits({0, 2}) is 5, and the 64-bit shift keeps positions above 31
// intact.
std::uint64_t bits(std::initializer_list<int> positions) {
    std::uint64_t word = 0;
    for (int p : positions)
        word |= 1ull << p;
    return word;
}

// The flag bits the description takes from the record; inherit style (24)
// and inherit scale (25) only for a view with a parent.
const std::uint64_t kTaken = bits({0,  1,  2,  3,  4,  7,  8,  9,  10, 11, 12, 17, 18, 19,
                                   20, 22, 24, 25, 27, 28, 30, 31, 32, 33, 34, 37, 38, 39});
// Bits of a new description that no row sets (21 and 26 of its defaults).
const std::uint64_t kUntouchedDefaults = bits({21, 26});

// Adds to the server fixture the helpers that replace a view's record, describe the view from it,
// and alter objects in the drawing between two descriptions.
class InitialViewRepInfoTest : public ViewRepServerTest {
protected:
    // The server's record of the view replaced by the one given.
    void setRecord(const KoDbObjectId& viewRepId, const kobk::ViewData& record) {
        // A fatal failure leaves this helper but not the test that called it.
        ASSERT_EQ(drawings().editView(doc(), serverIdOf(viewRepId), record, nullptr), KoCv::eOk);
    }

    // Starts from a new description on each call, so no value of an earlier one can slip through.
    // A test that needs to see values kept must call initialViewRepInfo itself. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    KoDbViewRepInfo filled(const KoDbObjectId& viewRepId, const kobk::ViewData& record,
                           const KoDbViewRepInfo* parentInfo = nullptr) {
        setRecord(viewRepId, record);
        KoDbViewRepInfo info;
        EXPECT_TRUE(KoCvViewRepUtil::initialViewRepInfo(viewRepId, &info, parentInfo));
        return info;
    }

    // An entity of the layout's paper space, open for write until the caller closes it.
    template <class T>
    KoDbObjectId addEntity(T*& entity) {
        // The paper space is closed again on return, while the entity stays open so that the
        // caller can set it up first.
        KoDbObjectPointer<KoDbBlockTableRecord> paper(database()->currentSpaceId(),
                                                      KoDbOpenMode::kForWrite);
        KoDbObjectId id;
        entity = new T;
        EXPECT_EQ(paper->appendKoDbEntity(id, entity), Vorn::eOk);
        return id;
    }

    // Runs the given change on the view while it is open for write and closes it on return, so a
    // description can be read straight afterwards.
    template <class Change>
    void change(const KoDbObjectId& viewRepId, Change change) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep.openStatus(), Vorn::eOk);
        change(*viewRep.object());
    }

    // Gives the fields of one kind different values, such as eye (1, 2, 3) and target (4, 5, 6),
    // so that two rows mixed up in the copy show as a mismatch. With emptyStrings the seven
    // strings stay as constructed, which tests that empty ones come through as well.
    static kobk::ViewData crafted(std::uint64_t flags, bool emptyStrings) {
        kobk::ViewData r;
        r.flags = flags;
        r.viewOrientation = Enums::EViewOrientType(6);
        r.viewStyle = Enums::EViewStyle(3);
        r.scale = 1.5;
        r.weldmentGroup = Enums::kWeldmentGroupType2;
        r.weldmentInstanceId = 17;
        r.viewJustification = Enums::EViewJustification(3);
        r.referenceTreatment = Enums::ERefAndNonRefTreatment(2);
        r.referenceDataState = Enums::EViewReferenceDataState(1);
        r.referenceMargin = 2.5;
        r.sectionStandardParts = Enums::ESectionStandardPartsSetting(1);
        r.eye = {1, 2, 3};
        r.target = {4, 5, 6};
        r.upDirection = {0, 0, 1};
        r.sectionDepth = 7.25;
        r.sectionParticipation = Enums::ESectionParticipation(1);
        r.sectionConstraint = Enums::ESectionConstrainTo(2);
        r.detailFenceType = Enums::kFenceRectangular;
        if (!emptyStrings) {
            r.fullFileName = L"D:\\a\\bracket.kmodel";
            r.designView = L"Default";
            r.positionalRepresentation = L"Lifted";
            r.levelOfDetail = L"Simplified";
            r.member = L"M1";
            r.presentationView = L"Explode1";
            r.weldInstance = L"Weld1";
        }
        return r;
    }
};

TEST_F(InitialViewRepInfoTest, RecordRowsTakeEveryFlagBitAndStringAsTheServerHasThem) {
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    const KoDbObjectId child = hostView(KoDbViewRep::kFile, base);
    struct Case {
        const char* name;
        KoDbObjectId view;
        std::uint64_t flags;
        bool emptyStrings;
        std::uint64_t expectedFlags;
    };
    // With all bits sent, a base view loses 24 and 25 and the child keeps them. With none sent,
    // what remains is 21 and 26 from the defaults. The last row would come out without its high
    // bits if the flags passed through 32 bits anywhere, and it shows that 40 and 63 are dropped.
    const Case cases[] = {
        {"base, all bits", base, ~0ull, true, (kTaken & ~bits({24, 25})) | kUntouchedDefaults},
        {"base, no bits", base, 0, false, kUntouchedDefaults},
        {"child, all bits", child, ~0ull, false, kTaken | kUntouchedDefaults},
        {"child, bits above 31 only", child, bits({32, 33, 34, 37, 38, 39, 40, 63}), true,
         bits({32, 33, 34, 37, 38, 39}) | kUntouchedDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kobk::ViewData record = crafted(c.flags, c.emptyStrings);
        const KoDbViewRepInfo info = filled(c.view, record);
        const kobk::ViewData& d = *info.viewData();
        EXPECT_EQ(d.flags, c.expectedFlags);
        EXPECT_EQ(info.viewRepId(), c.view);
        EXPECT_EQ(info.database(), database());
        EXPECT_EQ(info.parentViewRepId(), c.view == child ? base : KoDbObjectId::kNull);
        EXPECT_EQ(info.viewType(), KoDbViewRep::kBaseView);
        EXPECT_EQ(info.viewOrientType(), KoDbViewRep::ViewOrientType(6));
        EXPECT_EQ(info.viewStyleType(), KoDbViewRep::ViewStyleType(3));
        // Pairs of pointers let one check serve all seven strings without copying them.
        for (auto [got, want] : {std::pair{&d.fullFileName, &record.fullFileName},
                                 {&d.designView, &record.designView},
                                 {&d.positionalRepresentation, &record.positionalRepresentation},
                                 {&d.levelOfDetail, &record.levelOfDetail},
                                 {&d.member, &record.member},
                                 {&d.presentationView, &record.presentationView},
                                 {&d.weldInstance, &record.weldInstance}})
            EXPECT_EQ(*got, *want);
        EXPECT_EQ(d.weldmentGroup, Enums::kWeldmentGroupType2);
        EXPECT_EQ(d.weldmentInstanceId, 17u);
        EXPECT_EQ(d.viewJustification, Enums::EViewJustification(3));
        EXPECT_EQ(d.referenceTreatment, Enums::ERefAndNonRefTreatment(2));
        EXPECT_EQ(d.referenceDataState, Enums::EViewReferenceDataState(1));
        EXPECT_EQ(d.referenceMargin, 2.5);
        EXPECT_EQ(d.sectionStandardParts, Enums::ESectionStandardPartsSetting(1));
        EXPECT_EQ(d.eye, KoGePoint3d(1, 2, 3));
        EXPECT_EQ(d.target, KoGePoint3d(4, 5, 6));
        EXPECT_EQ(d.upDirection, KoGeVector3d(0, 0, 1));
        EXPECT_EQ(d.sectionDepth, 7.25);
        EXPECT_EQ(d.sectionParticipation, Enums::ESectionParticipation(1));
        EXPECT_EQ(d.sectionConstraint, Enums::ESectionConstrainTo(2));
        EXPECT_EQ(d.detailFenceType, Enums::kFenceRectangular);
        EXPECT_EQ(info.layoutId(), testviews::layoutNamed(database()));
        EXPECT_EQ(info.sourceType(), KoDbViewRep::kFile);
        // The design view here is empty or "Default", and neither is the handle of a selection
        // set.
        EXPECT_TRUE(info.selSetId().isNull());
    }
}

// A named scale is kept only while the server's scale matches it within 1e-6.
TEST_F(InitialViewRepInfoTest, ScaleKeepsANamedScaleOnlyWhileTheServersScaleMatchesIt) {
    const KoDbObjectId named = database()->namedObjectsDictionaryId();
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    const KoDbObjectId child = hostView(KoDbViewRep::kFile, base);
    // Stores the scale with its name on the view itself. The record carries a bare number, so the
    // name can come from nowhere else.
    change(base,
           [&](KoDbViewRep& v) { EXPECT_EQ(v.impViewRep()->setScale(named, 0.5), Vorn::eOk); });
    kobk::ViewData record;
    record.setFlag(kobk::ViewData::kInheritScale, true);

    // The view's own stored scale; the inherit bit of a base view means nothing.
    record.scale = 0.5 + 5e-7;
    // The server is off by 5e-7, within the tolerance, so both the name and the exact stored 0.5
    // are taken, not the server's number.
    KoDbViewRepInfo info = filled(base, record);
    EXPECT_EQ(info.scaleId(), named);
    EXPECT_EQ(info.scale(), 0.5);
    EXPECT_FALSE(info.inheritScale());
    record.scale = 0.5 + 2e-6;
    // Now the difference is 2e-6, too much for the name, so the id is null and the server's number
    // is used as it stands.
    info = filled(base, record);
    EXPECT_TRUE(info.scaleId().isNull());
    EXPECT_EQ(info.scale(), 0.5 + 2e-6);

    // The parent's description given: no second record is read.
    KoDbViewRepInfo parentInfo;
    // The description counts as the parent's because its id is that of base. Its scale differs
    // from the 0.5 stored on base, so the result shows that it was used in place of the stored
    // one.
    parentInfo.setViewRepId(base);
    parentInfo.setScale(database()->layoutDictionaryId(), 2.0);
    // 2.0000005 is within 1e-6 of the parent's 2.0 and takes its name and value. 2.1 is not, so it
    // stays as sent and has no name.
    for (double serverScale : {2.0000005, 2.1}) {
        SCOPED_TRACE(serverScale);
        record.scale = serverScale;
        // Counted before the call, so the difference is the reads of this one description: the
        // child's record and no other.
        const int reads = callsOf(kGetDrawingViewData);
        info = filled(child, record, &parentInfo);
        EXPECT_EQ(callsOf(kGetDrawingViewData) - reads, 1);
        EXPECT_TRUE(info.inheritScale());
        EXPECT_EQ(info.scale(), serverScale < 2.01 ? 2.0 : 2.1);
        EXPECT_EQ(info.scaleId(),
                  serverScale < 2.01 ? database()->layoutDictionaryId() : KoDbObjectId::kNull);
    }

    // Without it, or with another view's, the parent is described from its own record.
    kobk::ViewData parentRecord;
    parentRecord.scale = 0.5;
    // The last record put on base had the scale 0.5 + 2e-6, which would cost the parent its name,
    // and with it the child's.
    setRecord(base, parentRecord);
    KoDbViewRepInfo otherInfo;
    // This description carries the child's own id, so it must be passed over as not being the
    // parent's and lead to the same result as null.
    otherInfo.setViewRepId(child);
    const KoDbViewRepInfo* const givens[] = {nullptr, &otherInfo};
    for (const KoDbViewRepInfo* given : givens) {
        record.scale = 0.5;
        const int reads = callsOf(kGetDrawingViewData);
        info = filled(child, record, given);
        // One read for the child and one for its parent.
        EXPECT_EQ(callsOf(kGetDrawingViewData) - reads, 2);
        EXPECT_EQ(info.scaleId(), named);
        EXPECT_EQ(info.scale(), 0.5);
    }
}

// Two views that inherit their scale from each other end the recursion: the
// one met again cannot be described, so the scale comes without a name.
TEST_F(InitialViewRepInfoTest, ScaleInheritedAroundACycleEnds) {
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    const KoDbObjectId child = hostView(KoDbViewRep::kFile, base);
    // The child already has base as its parent, so this link closes the circle. Describing the
    // child asks for base, which asks for the child again.
    ASSERT_EQ(kotest::linkViewReps(base, child), Vorn::eOk);
    kobk::ViewData record;
    record.setFlag(kobk::ViewData::kInheritScale, true);
    record.scale = 3.0;
    setRecord(base, record);
    // The child has a named scale that matches the server's 3.0. The null id at the end shows that
    // a view which inherits does not fall back on its own name.
    change(child, [&](KoDbViewRep& v) {
        EXPECT_EQ(v.impViewRep()->setScale(database()->namedObjectsDictionaryId(), 3.0), Vorn::eOk);
    });
    const KoDbViewRepInfo info = filled(child, record);
    EXPECT_EQ(info.scale(), 3.0);
    EXPECT_TRUE(info.scaleId().isNull());
}

TEST_F(InitialViewRepInfoTest, SectionRowsTakeTheSymbolAlignmentAndDefinitionOverTheRecord) {
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    KoDbViewRepInfo sectionInfo = testviews::info(database(), KoDbViewRep::kFile, base);
    sectionInfo.setViewType(KoDbViewRep::kSectionView);
    // The definition says 2 and the record below says 1, so the value that comes out names its
    // source.
    sectionInfo.setSectionConstrainTo(Enums::ESectionConstrainTo(2));
    std::vector<std::uint8_t> block;
    // Fills block from a view made on the server, so the view built from it has a record that
    // setRecord can replace.
    serverView(win::fromUtf8(mBracket.string()), block);
    const KoDbObjectId section = testviews::make(sectionInfo, block);
    kobk::ViewData record;
    record.viewType = Enums::kSectionView;
    record.sectionConstraint = Enums::ESectionConstrainTo(1);
    record.setFlag(kobk::ViewData::kAlignToBase, false);

    KoDbViewRepInfo info = filled(section, record);
    EXPECT_FALSE(info.isSectionViewDirectionLeft()) << "no symbol yet";
    EXPECT_FALSE(info.alignToBase());
    EXPECT_EQ(info.sectionConstrainTo(), Enums::ESectionConstrainTo(2)) << "the definition's";

    KoDbSectionSymbol* symbol = nullptr;
    // The symbol is closed before it is linked to the view, and the description needs it readable.
    const KoDbObjectId symbolId = addEntity(symbol);
    EXPECT_EQ(symbol->setViewDirectionLeft(true), Vorn::eOk);
    symbol->close();
    ASSERT_EQ(Body::setViewSymbolToViewRep(symbolId, section), Vorn::eOk);
    // The record still says not aligned, so the true that follows can come from the view alone.
    change(section, [](KoDbViewRep& v) { EXPECT_EQ(v.setAligned(true), Vorn::eOk); });
    info = filled(section, record);
    EXPECT_TRUE(info.isSectionViewDirectionLeft());
    EXPECT_TRUE(info.alignToBase());
}

TEST_F(InitialViewRepInfoTest, DetailRowsTakeTheSymbolsModelEdgeElseTheDefinition) {
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    KoDbViewRepInfo detailInfo = testviews::info(database(), KoDbViewRep::kFile, base);
    detailInfo.setViewType(KoDbViewRep::kDetailView);
    // Set in the definition only. The two flags therefore tell whether the definition was read.
    detailInfo.setDisplayFullBoundary(true);
    detailInfo.setDisplayConnectLine(true);
    std::vector<std::uint8_t> block;
    serverView(win::fromUtf8(mBracket.string()), block);
    const KoDbObjectId detail = testviews::make(detailInfo, block);
    kobk::ViewData record;
    record.viewType = Enums::kDetailView;

    KoDbViewRepInfo info = filled(detail, record);
    // Without a symbol the definition supplies both flags, and the model edge type is 0.
    EXPECT_TRUE(info.displayFullBoundary());
    EXPECT_TRUE(info.displayConnectLine());
    EXPECT_EQ(info.detailViewModelEdgeType(), 0);

    KoDbDetailSymbol* symbol = nullptr;
    const KoDbObjectId symbolId = addEntity(symbol);
    symbol->close();
    ASSERT_EQ(Body::setViewSymbolToViewRep(symbolId, detail), Vorn::eOk);
    // The value 0 is also what a view without symbol reports, so that round shows that having a
    // symbol decides, not a non-zero edge type.
    for (std::int32_t modelEdge : {3, 0}) {
        SCOPED_TRACE(modelEdge);
        {
            // The inner block closes the symbol before the view is described.
            KoDbObjectPointer<KoDbDetailSymbol> open(symbolId, KoDbOpenMode::kForWrite);
            EXPECT_EQ(open->setModelEdgeType(modelEdge), Vorn::eOk);
        }
        info = filled(detail, record);
        EXPECT_EQ(info.detailViewModelEdgeType(), modelEdge);
        EXPECT_FALSE(info.displayFullBoundary()) << "the definition is read only without symbol";
    }
}

TEST_F(InitialViewRepInfoTest, OwnRowsComeFromTheViewRepAndItsActionBody) {
    KoDbViewRepInfo made = testviews::info(database(), KoDbViewRep::kFile);
    // These values go into the view when it is made. The record used later is a plain ViewData, so
    // what is found in the description was read from the drawing.
    made.setCenter({12, 34, 0});
    made.setLabel(L"VIEW A");
    made.setLabelVisibility(false);
    made.setDpiResolutionType(2);
    made.setProjectionType(1);
    made.setBriskenSourceFlags(0x44);
    made.setShowHatching(true, false);
    std::vector<std::uint8_t> block;
    serverView(win::fromUtf8(mBracket.string()), block);
    const KoDbObjectId view = testviews::make(made, block);
    const KoDbObjectId styleId = database()->layoutDictionaryId();
    // Style, identifier and label are attached through the action body after the view exists, not
    // through the description it was made from.
    ASSERT_EQ(Body::setViewStyleToViewRep(styleId, view), Vorn::eOk);
    ASSERT_EQ(Body::setViewIdentifier(view, L"A"), Vorn::eOk);
    KoDbViewLabel* label = nullptr;
    const KoDbObjectId labelId = addEntity(label);
    label->close();
    ASSERT_EQ(Body::setViewLabelToViewRep(labelId, view), Vorn::eOk);

    KoDbViewRepInfo info = filled(view, kobk::ViewData());
    EXPECT_EQ(info.center(), KoGePoint3d(12, 34, 0));
    EXPECT_EQ(info.label(), KoString(L"VIEW A"));
    EXPECT_FALSE(info.labelVisibility());
    EXPECT_EQ(info.dpiResolutionType(), 2);
    EXPECT_EQ(info.projectionType(), 1);
    EXPECT_EQ(info.briskenSourceFlags(), 0x44u);
    EXPECT_EQ(info.viewStyleId(), styleId);
    EXPECT_TRUE(info.isShowHatch());
    EXPECT_EQ(info.labelIdentifier(), KoString(L"A"));
    // True although labelVisibility is false above: this one follows the label entity, which is
    // still visible.
    EXPECT_TRUE(info.isShowSectionLabel());

    {
        KoDbObjectPointer<KoDbViewLabel> open(labelId, KoDbOpenMode::kForWrite);
        EXPECT_EQ(open->setVisibility(KoDbViewLabel::kInvisible), Vorn::eOk);
    }
    // Makes two of the reads fail. The description as a whole must still succeed, with just these
    // rows left as they were.
    kotest::setViewRepFault(kotest::ViewRepFault::getShowHatch, true);
    kotest::setViewRepFault(kotest::ViewRepFault::getViewIdentifier, true);
    info = KoDbViewRepInfo();
    // Called without filled from here on, since that would start a new description and lose this
    // text.
    info.setLabelIdentifier(L"kept");
    EXPECT_TRUE(KoCvViewRepUtil::initialViewRepInfo(view, &info, nullptr));
    EXPECT_FALSE(info.isShowSectionLabel());
    EXPECT_FALSE(info.isShowHatch());
    // A failed read leaves the caller's identifier alone and does not blank it.
    EXPECT_EQ(info.labelIdentifier(), KoString(L"kept"));
}

// The design-view string names a selection set only when it is wholly a
// number that is the handle of a selection set of the view's own drawing.
TEST_F(InitialViewRepInfoTest, DesignViewNamesOnlyASelectionSetOfTheSameDrawing) {
    const KoDbObjectId view = hostView(KoDbViewRep::kModelSpace);
    KoDbObjectId selSet, erased;
    // Makes two selection sets and erases the second while it is open, so its handle is well
    // formed but leads to an erased object.
    for (KoDbObjectId* made : {&selSet, &erased}) {
        auto* set = new KoDbViewRepModelSpaceViewSelSet;
        ASSERT_EQ(database()->addKoDbObject(*made, set), Vorn::eOk);
        if (made == &erased) {
            EXPECT_EQ(set->erase(), Vorn::eOk);
        }
        set->close();
    }
    // Written in decimal, the form in which the design view has to hold a handle.
    const std::wstring handle = std::to_wstring(selSet.handle().value());
    const std::wstring layoutHandle =
        std::to_wstring(testviews::layoutNamed(database()).handle().value());
    struct Case {
        std::wstring designView;
        KoDbObjectId expected;
    };
    // The handle followed by x, or led by a space or a plus sign, would get through a plain
    // wcstoull call, hence the demand that the whole string be a number. The layout's handle is
    // valid but belongs to another kind of object. 18446744073709551617 is 2^64 + 1 and would wrap
    // to 1 in 64 bits, so overflow must be refused and not cut down.
    const Case cases[] = {
        {handle, selSet},
        {handle + L"x", {}},
        {L" " + handle, {}},
        {L"+" + handle, {}},
        {L"", {}},
        {L"0", {}},
        {layoutHandle, {}},
        {std::to_wstring(erased.handle().value()), {}},
        {L"18446744073709551617", {}},
        {L"99999999999999999999999", {}},
        {L"Default", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win::toUtf8(c.designView));
        kobk::ViewData record;
        record.designView = c.designView;
        const KoDbViewRepInfo info = filled(view, record);
        EXPECT_EQ(info.selSetId(), c.expected);
        EXPECT_EQ(info.designView(), c.designView) << "the string itself is kept";
    }
}

// A model-space view that shows part of the model space has its selection
// in its description; any other view is described as full.
TEST_F(InitialViewRepInfoTest, TheSelectionOfAPartialModelSpaceView) {
    // The order counts, as the ids read back are compared as a sequence.
    KoDbObjectIdArray selected;
    selected.append(testviews::layoutNamed(database()));
    selected.append(database()->layoutDictionaryId());
    KoDbViewRepInfo made = testviews::info(database(), KoDbViewRep::kModelSpace);
    made.setPartialMSView(true, selected);
    // Turns the selection into a selection set in the drawing. A null id would leave the rest of
    // the test without a subject.
    const KoDbObjectId set = KoCvViewRepUtil::createModelSpaceSource(&made, false);
    ASSERT_FALSE(set.isNull());
    // Both views get the same selection set, so the kind of source is the one thing that can make
    // the difference.
    for (const KoDbViewRep::SourceType source : {KoDbViewRep::kModelSpace, KoDbViewRep::kFile}) {
        SCOPED_TRACE(source);
        const KoDbObjectId view = hostView(source);
        {
            KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForWrite);
            ASSERT_EQ(viewRep->impViewRep()->setSelSetObjId(set), Vorn::eOk);
        }
        const KoDbViewRepInfo info = filled(view, kobk::ViewData());
        // Start values of a full view. For the file view they must still hold after the call, with
        // no ids.
        bool partial = false;
        KoDbObjectIdArray ids;
        info.getPartialMSView(partial, ids);
        EXPECT_EQ(partial, source == KoDbViewRep::kModelSpace);
        EXPECT_EQ(std::vector<KoDbObjectId>(ids.begin(), ids.end()),
                  partial ? std::vector<KoDbObjectId>(selected.begin(), selected.end())
                          : std::vector<KoDbObjectId>{});
    }
}

TEST_F(InitialViewRepInfoTest, AnswersFalseWhenTheViewOrItsRecordCannotBeRead) {
    const KoDbObjectId view = hostView(KoDbViewRep::kFile);
    KoDbViewRepInfo info;
    // Neither a missing description nor a null view id may be followed. Both end in false.
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(view, nullptr, nullptr));
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(KoDbObjectId::kNull, &info, nullptr));

    // This view exists in the drawing, but the server has no record to match its block.
    const KoDbObjectId unknown = testviews::make(testviews::info(database(), KoDbViewRep::kFile),
                                                 testviews::blockBytes(9999, {}));
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(unknown, &info, nullptr));
    // Drops the errors left by the failed lookup so that they do not carry over into the checks
    // below.
    KoCv::errorStack().clear();

    // The refusal is lifted again right after the check. EXPECT goes on after a failure, so that
    // line is reached either way.
    kotest::setOpenRefused(view, true);
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(view, &info, nullptr));
    kotest::setOpenRefused(view, false);

    // The in-process computation describes cloud-model views; none is built in.
    kotest::setMerrowDoc(true);
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(view, &info, nullptr));
    kotest::setMerrowDoc(false);

    // A view in a second database, one that the server was never given a document for.
    KoDbDatabase other;
    const KoDbObjectId elsewhere = testviews::make(&other, KoDbViewRep::kFile);
    EXPECT_FALSE(KoCvViewRepUtil::initialViewRepInfo(elsewhere, &info, nullptr))
        << "a drawing without server document";
    // The same view and the same description work once the faults are lifted, so the failures
    // above came from the conditions set and left nothing behind that blocks a later call.
    EXPECT_TRUE(KoCvViewRepUtil::initialViewRepInfo(view, &info, nullptr));
}

} // namespace
