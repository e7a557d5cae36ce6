// The description of an existing view, from the server's record and the
// view's own objects.

#include "requests/KoCvViewRepUtil.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbViewLabel.h"
#include "velmirobj/KoDbViewRepBriskenSource.h"
#include "velmirobj/KoDbViewRepDetailDefinition.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepSectionDefinition.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Flags = kobk::ViewData;
using Body = KoDbAssocViewRepActionBodyUtil;

// Scales closer than this are the same scale.
constexpr double kScaleTolerance = 1e-6;
// Views that inherit their scale from a parent that inherits it, and so on:
// a chain deeper than this is not a drawing's.
constexpr std::size_t kMaxInheritDepth = 256;

// The difference is absolute and must be strictly below the tolerance: 0.5 and 0.5000004 are the
// same scale, 0.5 and 0.50001 are not.
bool sameScale(double a, double b) {
    return std::fabs(a - b) < kScaleTolerance;
}

// The text names a number only when it is nothing but decimal digits and
// the number fits in 64 bits.
bool isWholeNumber(const std::wstring& text) {
    // The largest unsigned 64-bit number, 20 digits long.
    static const std::wstring kMaximum = L"18446744073709551615";
    if (text.empty() || text.size() > kMaximum.size() ||
        !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return false;
    // Fewer digits always fit. With equal length and digits only, comparing the texts orders them
    // as numbers, so 18446744073709551615 passes and 18446744073709551616 does not, without a
    // conversion that could overflow.
    return text.size() < kMaximum.size() || text <= kMaximum;
}

// A model-space view keeps its selection set's handle in the design-view
// string; any other text, or a handle naming anything but a selection set of
// the view's own drawing, names none.
KoDbObjectId selectionSetOf(const std::wstring& designView, KoDbDatabase* database) {
    // Design views are normally names, so this test keeps such text from being converted to a
    // handle.
    if (!isWholeNumber(designView))
        return KoDbObjectId::kNull;
    const KoDbObjectId id = database->getKoDbObjectId(
        KoDbViewRepUtil::UInt642Handle(KoDbViewRepUtil::koCvStringToUInt64(designView)), false);
    // Opening with the selection-set class is the test itself: an id that is not found, cannot be
    // opened or names an object of another class ends up as null.
    KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> set(id, KoDbOpenMode::kForRead);
    return set.openStatus() == Vorn::eOk ? id : KoDbObjectId::kNull;
}

// Fills one description from one view. It holds references only, so the open view, the record and
// the description must outlive it; fill keeps all three alive around its use. The order of the
// steps matters, because later ones read or overwrite what earlier ones set.
class InfoFill {
public:
    // The views being filled further up: a parent met again is a cycle.
    using Chain = std::vector<KoDbObjectId>;

    // The parent's description is optional and saves reading the parent again. The chain is shared
    // by the whole recursion and comes back as it was passed in.
    static bool fill(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                     const KoDbViewRepInfo* parentInfo, Chain& chain);

private:
    InfoFill(const KoDbViewRep& viewRep, const kobk::ViewData& record, KoDbViewRepInfo& info)
        : mImp(*viewRep.impViewRep()), mRecord(record), mInfo(info), mId(viewRep.objectId()) {}

    bool flag(std::uint64_t bit) const { return mRecord.hasFlag(bit); }
    void setRecordRows();
    void setScale(const KoDbViewRepInfo* parentInfo, Chain& chain);
    void setOwnRows();
    void setSourceFlags();
    void setSectionRows();
    void setDetailRows();

    // Belongs to the view opened in fill and is valid only while that view stays open.
    const KoDbImpViewRep& mImp;
    const kobk::ViewData& mRecord;
    KoDbViewRepInfo& mInfo;
    KoDbObjectId mId;
};

// Outside a Merrow document, every false answer comes before the first row is set, so a failed
// call leaves the description untouched. Once the record has been read the answer is true, even if
// some later object cannot be opened.
bool InfoFill::fill(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                    const KoDbViewRepInfo* parentInfo, Chain& chain) {
    if (koIsMerrowDoc())
        return IKoCvRequestBackEnd::get().viewCompute().initialViewRepInfo(viewRepId, info,
                                                                           parentInfo);
    // Both chain tests end the recursion through setScale. If A inherits from B and B from A,
    // filling A fills B, which meets A in the chain and gets false; B then keeps its record's
    // plain scale and A goes on with that.
    if (!info || viewRepId.isNull() || chain.size() >= kMaxInheritDepth ||
        std::find(chain.begin(), chain.end(), viewRepId) != chain.end())
        return false;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    IKoCvBrkAppMgr& manager = IKoCvBackEnd::get().appMgr();
    IKoCvBdrWrapper* wrapper = manager.bdrWrapper(viewRepId.database(), false, false);
    // A document id of 0 counts as having no drawing, since the record is looked up by that id.
    if (!wrapper || wrapper->drawingDocumentId() == 0)
        return false;
    kobk::ViewData record;
    if (manager.drawingMgr().getDrawingViewDataById(wrapper->drawingDocumentId(),
                                                    viewRep->briskenDrawingViewId(), true, record,
                                                    nullptr) != KoCv::eOk)
        return false;
    InfoFill rows(*viewRep.object(), record, *info);
    rows.setRecordRows();
    // The view is in the chain only during setScale, the one step that fills another view. Taking
    // it out afterwards restores the chain for the caller.
    chain.push_back(viewRepId);
    // Must follow setRecordRows, which stores the parent id that setScale reads back from the
    // description.
    rows.setScale(parentInfo, chain);
    chain.pop_back();
    rows.setOwnRows();
    KoCvViewRepUtil::initPartialMSView(info);
    if (viewRep->sourceType() == KoDbViewRep::kFile)
        rows.setSourceFlags();
    // Comes after the record's rows because it replaces two of them, the alignment to the base and
    // the section constraint.
    if (record.viewType == kobk::ViewEnums::kSectionView)
        rows.setSectionRows();
    if (record.viewType == kobk::ViewEnums::kDetailView)
        rows.setDetailRows();
    return true;
}

// The rows taken from the server's record, the scale aside, in order.
void InfoFill::setRecordRows() {
    KoDbViewRepInfo& i = mInfo;
    i.setViewRepId(mId);
    i.setDatabase(mId.database());
    i.setViewType(KoDbViewRepUtil::getViewTypeFromBrkToVorn(mRecord.viewType));
    i.setViewOrientType(KoDbViewRepUtil::getViewOrientTypeFromBrkToVorn(mRecord.viewOrientation));
    i.setViewStyleType(KoDbViewRepUtil::getViewStyleFromBrkToVorn(mRecord.viewStyle));
    i.setIsShaded(flag(Flags::kShaded));
    // The parent comes from the view's action body, not from the record. It has to be set before
    // the inherit flags below and before setScale, which both depend on it.
    i.setParentViewRepId(Body::parentViewRepId(mId));
    // The scale needs the parent's description and is set next.
    i.setSelSetId(selectionSetOf(mRecord.designView, mId.database()));
    i.setFullFileName(mRecord.fullFileName);
    // The text is stored unchanged even when it was a handle and has already given the selection
    // set.
    i.setDesignView(mRecord.designView);
    i.setPositionalName(mRecord.positionalRepresentation);
    i.setLOD(mRecord.levelOfDetail);
    i.setWeldmentGroup(mRecord.weldmentGroup);
    i.setWeldmentInstanceId(mRecord.weldmentInstanceId);
    i.setWeldInstanceName(mRecord.weldInstance);
    i.setPresentationView(mRecord.presentationView);
    i.setMemberName(mRecord.member);
    i.setWantFlatPattern(flag(Flags::kFlatPattern));
    i.setDisplayPunchCenter(flag(Flags::kDisplayPunchCenters));
    i.setShowTangentEdges(flag(Flags::kShowTangentEdges));
    i.setForeshortened(flag(Flags::kForeshortened));
    i.setshowInterferenceEdges(flag(Flags::kShowInterferenceEdges));
    i.setBendEdges(flag(Flags::kBendEdges));
    i.setDisplayThreadFeatures(flag(Flags::kDisplayThreadFeatures));
    i.setCustomView(flag(Flags::kCustomView));
    i.setGetWeldSymbols(flag(Flags::kGetWeldSymbols));
    i.setShowTrails(flag(Flags::kShowTrails));
    i.setDisplayWeldCosmetics(flag(Flags::kDisplayWeldCosmetics));
    i.setDisplayWorkFeatures(flag(Flags::kDisplayWorkFeatures));
    i.setPreviewAllComponents(flag(Flags::kPreviewAllComponents));
    i.setAssociativeView(flag(Flags::kAssociative));
    i.setGetDimensions(flag(Flags::kGetDimensions));
    // A view without parent inherits nothing.
    const bool hasParent = !i.parentViewRepId().isNull();
    // A record that still carries the flag for a view whose parent id is null gives false here;
    // the same holds for the scale.
    i.setInheritStyle(flag(Flags::kInheritStyle) && hasParent);
    i.setInheritScale(flag(Flags::kInheritScale) && hasParent);
    // Provisional for a section view: setSectionRows puts the action body's answer in its place.
    i.setAlignToBase(flag(Flags::kAlignToBase));
    i.setShowDefinitionInBaseView(flag(Flags::kShowDefinitionInBase));
    i.setInheritBreaksFromParent(flag(Flags::kInheritBreaks));
    i.setInheritBreakoutsFromParent(flag(Flags::kInheritBreakOuts));
    i.setInheritSectionsFromParent(flag(Flags::kInheritSections));
    i.setInheritSliceFromParent(flag(Flags::kInheritSlice));
    i.setOrientToParent(flag(Flags::kOrientToParent));
    i.setViewJustification(mRecord.viewJustification);
    i.setRefAndNonRefTreatment(mRecord.referenceTreatment);
    i.setRefDataState(mRecord.referenceDataState);
    i.setReferenceMargin(mRecord.referenceMargin);
    i.SetSectionStandardPartsSetting(mRecord.sectionStandardParts);
    i.setEye(mRecord.eye);
    i.setTarget(mRecord.target);
    i.setUpVector(mRecord.upDirection);
    i.setSectionMethodAligned(flag(Flags::kSectionMethodAligned));
    i.setSectionFullDepth(flag(Flags::kSectionFullDepth));
    i.setSectionDepth(mRecord.sectionDepth);
    i.setSectionParticipation(mRecord.sectionParticipation);
    // A section definition that can be opened replaces this value later.
    i.setSectionConstrainTo(mRecord.sectionConstraint);
    i.setBoundaryType(mRecord.detailFenceType);
    i.setJagged(flag(Flags::kJaggedDetailBoundary));
}

// A named scale is kept only while the server's scale still matches it: the
// parent's, for a view that inherits its scale, else the view's own.
void InfoFill::setScale(const KoDbViewRepInfo* parentInfo, Chain& chain) {
    const double scale = mRecord.scale;
    const KoDbObjectId parentId = mInfo.parentViewRepId();
    // The record's flag is read together with the parent id, which is the same condition that
    // setRecordRows stored as the inherit-scale row.
    if (!flag(Flags::kInheritScale) || parentId.isNull()) {
        const double own = mImp.scale(false);
        // If the view's own scale is a named 0.5 and the server says 0.5, the name is kept with
        // it. If the server says 0.25, the name no longer fits and the bare number 0.25 is stored
        // without an id.
        if (sameScale(scale, own))
            mInfo.setScale(mImp.scaleId(false), own);
        else
            mInfo.setScale(scale);
        return;
    }
    // Owns a parent description read here. It is declared outside the block because parentInfo may
    // point to it until the end of the function.
    std::unique_ptr<KoDbViewRepInfo> read;
    // A description passed in is used only if it is that of the actual parent; otherwise the
    // parent is read afresh.
    if (!parentInfo || parentInfo->viewRepId() != parentId) {
        read = std::make_unique<KoDbViewRepInfo>();
        // The parent gets no description of its own parent and reads it if needed, so the
        // recursion climbs until a view does not inherit. A parent that cannot be filled leaves
        // null, and the record's scale is used as a plain number.
        parentInfo = fill(parentId, read.get(), nullptr, chain) ? read.get() : nullptr;
    }
    // The parent's value is stored rather than the server's, so that the number agrees exactly
    // with the scale id beside it.
    if (parentInfo && sameScale(scale, parentInfo->scale()))
        mInfo.setScale(parentInfo->scaleId(), parentInfo->scale());
    else
        mInfo.setScale(scale);
}

// The view's own values and what its action body knows.
void InfoFill::setOwnRows() {
    mInfo.setCenter(mImp.center());
    mInfo.setLabel(mImp.label());
    mInfo.setLabelVisibility(mImp.labelVisibility());
    mInfo.setLayoutId(mImp.layoutId());
    mInfo.setSourceType(mImp.sourceType());
    mInfo.setDpiResolutionType(mImp.dpiResolutionType());
    mInfo.setProjectionType(mImp.projectionType());
    KoDbObjectId styleId;
    Body::getViewStyle(mId, styleId);
    mInfo.setViewStyleId(styleId);
    bool hatched = false;
    // Resets the value on failure, so an unreadable hatch setting counts as not hatched.
    if (Body::getShowHatch(mId, hatched, false) != Vorn::eOk)
        hatched = false;
    mInfo.setShowHatching(hatched, false);
    KoString identifier;
    // Without an identifier the row is not touched and keeps what the description held before.
    if (Body::getViewIdentifier(mId, identifier) == Vorn::eOk)
        mInfo.setLabelIdentifier(identifier);
    KoDbObjectId labelId;
    bool labelShown = false;
    // The label counts as shown only if the view has one, it opens and it is visible; any failure
    // on the way gives false.
    if (Body::getViewLabel(mId, labelId) == Vorn::eOk) {
        KoDbObjectPointer<KoDbViewLabel> label(labelId, KoDbOpenMode::kForRead);
        labelShown =
            label.openStatus() == Vorn::eOk && label->visibility() == KoDbViewLabel::kVisible;
    }
    mInfo.setShowSectionLabel(labelShown);
}

void InfoFill::setSourceFlags() {
    KoDbObjectPointer<KoDbViewRepBriskenSource> source(mImp.getSourceId(), KoDbOpenMode::kForRead);
    // A source that cannot be opened leaves the flags as they were.
    if (source.openStatus() == Vorn::eOk)
        mInfo.setBriskenSourceFlags(source->briskenSourceFlags());
}

// The symbol's side and the view's own alignment and constraint hold over
// the record's.
void InfoFill::setSectionRows() {
    KoDbObjectId symbolId;
    if (Body::getViewSymbol(mId, symbolId) == Vorn::eOk) {
        KoDbObjectPointer<KoDbSectionSymbol> symbol(symbolId, KoDbOpenMode::kForRead);
        // Without a symbol that opens, the direction row is left alone.
        if (symbol.openStatus() == Vorn::eOk)
            mInfo.setIsSectionViewDirectionLeft(symbol->isViewDirectionLeft());
    }
    mInfo.setAlignToBase(Body::isAligned(mId));
    KoDbObjectPointer<KoDbViewRepSectionDefinition> cut(mImp.cutDefinition(),
                                                        KoDbOpenMode::kForRead);
    // The constraint is carried over by its number, so the definition and the view enumeration
    // must number their values alike.
    if (cut.openStatus() == Vorn::eOk)
        mInfo.setSectionConstrainTo(kobk::ViewEnums::ESectionConstrainTo(cut->constrainTo()));
}

void InfoFill::setDetailRows() {
    std::int32_t modelEdge = 0;
    if (Body::getDetailSymbolModelEdgeType(mId, modelEdge) == Vorn::eOk) {
        // Only 1 to 3 are accepted as edge types; 4 or -1, for instance, becomes 0.
        mInfo.setDetailViewModelEdgeType(modelEdge >= 1 && modelEdge <= 3 ? modelEdge : 0);
        // The detail definition is a fallback: its boundary and connect-line settings are read
        // only when the edge type could not be obtained.
        return;
    }
    KoDbObjectPointer<KoDbViewRepDetailDefinition> cut(mImp.cutDefinition(),
                                                       KoDbOpenMode::kForRead);
    if (cut.openStatus() == Vorn::eOk) {
        mInfo.setDisplayFullBoundary(cut->displayFullBoundary());
        mInfo.setDisplayConnectLine(cut->displayConnectLine());
    }
}

} // namespace

bool KoCvViewRepUtil::initialViewRepInfo(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                                         const KoDbViewRepInfo* parentInfo) {
    // Each outside call starts with an empty chain; only the recursion adds to it.
    InfoFill::Chain chain;
    return InfoFill::fill(viewRepId, info, parentInfo, chain);
}
