#pragma once
// The description of a view being created or edited: the server's view record
// (kobk::ViewData, which the settings of the record write through) plus what
// only the host knows of the view: its view rep, parent, layout and centre
// there, named scale, style, labels, source and the symbols' settings. It may
// carry the hidden-line data a new view rep is built from. Copies share that
// data, which never changes once made.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint3d.h"
#include "kout/KoString.h"
#include "requests/kobk/ViewData.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbOccurrencePath.h"
#include "velmirobj/KoDbViewRep.h"

#include <cstdint>
#include <memory>
#include <vector>

class KoDbDatabase;
class KoGeCurve3d;
class KoDbViewRepHiddenLineData;

class KoDbViewRepInfo {
public:
    using Bit = std::uint64_t;

    kobk::ViewData* viewData() { return &mViewData; }
    const kobk::ViewData* viewData() const { return &mViewData; }

    // Identity and place.
    KoDbDatabase* database() const { return mDatabase; }
    void setDatabase(KoDbDatabase* database) { mDatabase = database; }
    const KoDbObjectId& viewRepId() const { return mViewRepId; }
    void setViewRepId(const KoDbObjectId& id) { mViewRepId = id; }
    // The description is of a view that exists, being edited.
    bool isEditing() const { return mEditing; }
    void setEditing(bool editing) { mEditing = editing; }
    const KoDbObjectId& parentViewRepId() const { return mParentViewRepId; }
    void setParentViewRepId(const KoDbObjectId& id) { mParentViewRepId = id; }
    const KoDbObjectId& layoutId() const { return mLayoutId; }
    void setLayoutId(const KoDbObjectId& id) { mLayoutId = id; }
    std::uint32_t sheetId() const { return mSheetId; }
    void setSheetId(std::uint32_t sheetId) { mSheetId = sheetId; }
    // The parent's server view and its centre on the layout (host units).
    std::uint64_t parentViewBriskenId() const { return mParentViewId; }
    void setParentViewBriskenId(std::uint64_t viewId) { mParentViewId = viewId; }
    const KoGePoint3d& parentViewCenter() const { return mParentCentre; }
    void setParentViewCenter(const KoGePoint3d& centre) { mParentCentre = centre; }
    // The view's own centre on the layout (host units): the record's centre,
    // which goes to the server only as a copy in server units.
    const KoGePoint3d& center() const { return mViewData.center; }
    void setCenter(const KoGePoint3d& centre) { mViewData.center = centre; }

    // The view-rep numberings of the record's view type, orientation and style.
    KoDbViewRep::ViewType viewType() const;
    void setViewType(KoDbViewRep::ViewType type);
    KoDbViewRep::ViewOrientType viewOrientType() const;
    void setViewOrientType(KoDbViewRep::ViewOrientType type);
    KoDbViewRep::ViewStyleType viewStyleType() const;
    void setViewStyleType(KoDbViewRep::ViewStyleType type);
    KoDbViewRep::SourceType sourceType() const { return mSourceType; }
    void setSourceType(KoDbViewRep::SourceType type) { mSourceType = type; }
    // What the view shows of its source kind (a file, a design, a selection).
    const KoString& sourceKey() const { return mSourceKey; }
    void setSourceKey(const KoString& key) { mSourceKey = key; }

    // Scale: the record's scale and the named scale it matches (null: none).
    double scale() const { return mViewData.scale; }
    const KoDbObjectId& scaleId() const { return mScaleId; }
    void setScale(double scale);
    void setScale(const KoDbObjectId& scaleId, double scale);
    void setScaleId(const KoDbObjectId& scaleId) { mScaleId = scaleId; }
    bool inheritScale() const { return flag(kobk::ViewData::kInheritScale); }
    void setInheritScale(bool on) { setFlag(kobk::ViewData::kInheritScale, on); }
    // The scale follows the model's size (the host's setting; the server has no field for it).
    bool automaticScale() const { return mAutomaticScale; }
    void setAutomaticScale(bool on) { mAutomaticScale = on; }

    // Style and shading.
    bool isShaded() const { return flag(kobk::ViewData::kShaded); }
    void setIsShaded(bool on) { setFlag(kobk::ViewData::kShaded, on); }
    bool inheritStyle() const { return flag(kobk::ViewData::kInheritStyle); }
    void setInheritStyle(bool on) { setFlag(kobk::ViewData::kInheritStyle, on); }
    const KoDbObjectId& viewStyleId() const { return mViewStyleId; }
    void setViewStyleId(const KoDbObjectId& id) { mViewStyleId = id; }
    // Explicit: the user set it for this view rather than taking the style's.
    bool isShowHatch() const { return mShowHatch; }
    bool isShowHatchExplicit() const { return mShowHatchExplicit; }
    void setShowHatching(bool show, bool explicitly);

    // Model representations and the source.
    const std::wstring& fullFileName() const { return mViewData.fullFileName; }
    void setFullFileName(const KoString& name) { mViewData.fullFileName = name.str(); }
    const std::wstring& designView() const { return mViewData.designView; }
    void setDesignView(const KoString& name) { mViewData.designView = name.str(); }
    const std::wstring& positionalName() const { return mViewData.positionalRepresentation; }
    void setPositionalName(const KoString& name) {
        mViewData.positionalRepresentation = name.str();
    }
    const std::wstring& LOD() const { return mViewData.levelOfDetail; }
    void setLOD(const KoString& name) { mViewData.levelOfDetail = name.str(); }
    const std::wstring& presentationView() const { return mViewData.presentationView; }
    void setPresentationView(const KoString& name) { mViewData.presentationView = name.str(); }
    const std::wstring& memberName() const { return mViewData.member; }
    void setMemberName(const KoString& name) { mViewData.member = name.str(); }
    const std::wstring& weldInstanceName() const { return mViewData.weldInstance; }
    void setWeldInstanceName(const KoString& name) { mViewData.weldInstance = name.str(); }
    kobk::ViewEnums::EGroupType weldmentGroup() const { return mViewData.weldmentGroup; }
    void setWeldmentGroup(kobk::ViewEnums::EGroupType group) { mViewData.weldmentGroup = group; }
    std::uint32_t weldmentInstanceId() const { return mViewData.weldmentInstanceId; }
    void setWeldmentInstanceId(std::uint32_t id) { mViewData.weldmentInstanceId = id; }
    // The selection set of a model-space view (null: the whole model space).
    const KoDbObjectId& selSetId() const { return mSelSetId; }
    void setSelSetId(const KoDbObjectId& id) { mSelSetId = id; }
    bool wantFlatPattern() const { return flag(kobk::ViewData::kFlatPattern); }
    void setWantFlatPattern(bool on) { setFlag(kobk::ViewData::kFlatPattern, on); }
    std::uint32_t briskenSourceFlags() const { return mBriskenSourceFlags; }
    void setBriskenSourceFlags(std::uint32_t flags) { mBriskenSourceFlags = flags; }

    // Edge and display flags of the record.
    bool showTangentEdges() const { return flag(kobk::ViewData::kShowTangentEdges); }
    void setShowTangentEdges(bool on) { setFlag(kobk::ViewData::kShowTangentEdges, on); }
    bool foreshortened() const { return flag(kobk::ViewData::kForeshortened); }
    void setForeshortened(bool on) { setFlag(kobk::ViewData::kForeshortened, on); }
    bool showInterferenceEdges() const { return flag(kobk::ViewData::kShowInterferenceEdges); }
    void setshowInterferenceEdges(bool on) { setFlag(kobk::ViewData::kShowInterferenceEdges, on); }
    void setCustomView(bool on) { setFlag(kobk::ViewData::kCustomView, on); }
    void setGetWeldSymbols(bool on) { setFlag(kobk::ViewData::kGetWeldSymbols, on); }
    bool showTrails() const { return flag(kobk::ViewData::kShowTrails); }
    void setShowTrails(bool on) { setFlag(kobk::ViewData::kShowTrails, on); }
    bool displayThreadFeatures() const { return flag(kobk::ViewData::kDisplayThreadFeatures); }
    void setDisplayThreadFeatures(bool on) { setFlag(kobk::ViewData::kDisplayThreadFeatures, on); }
    void setDisplayWeldCosmetics(bool on) { setFlag(kobk::ViewData::kDisplayWeldCosmetics, on); }
    void setDisplayWorkFeatures(bool on) { setFlag(kobk::ViewData::kDisplayWorkFeatures, on); }
    bool bendEdges() const { return flag(kobk::ViewData::kBendEdges); }
    void setBendEdges(bool on) { setFlag(kobk::ViewData::kBendEdges, on); }
    bool displayPunchCenter() const { return flag(kobk::ViewData::kDisplayPunchCenters); }
    void setDisplayPunchCenter(bool on) { setFlag(kobk::ViewData::kDisplayPunchCenters, on); }
    void setPreviewAllComponents(bool on) { setFlag(kobk::ViewData::kPreviewAllComponents, on); }
    void setAssociativeView(bool on) { setFlag(kobk::ViewData::kAssociative, on); }
    void setGetDimensions(bool on) { setFlag(kobk::ViewData::kGetDimensions, on); }

    // Inheritance from the parent view.
    void setInheritBreaksFromParent(bool on) { setFlag(kobk::ViewData::kInheritBreaks, on); }
    void setInheritBreakoutsFromParent(bool on) { setFlag(kobk::ViewData::kInheritBreakOuts, on); }
    bool inheritSectionsFromParent() const { return flag(kobk::ViewData::kInheritSections); }
    void setInheritSectionsFromParent(bool on) { setFlag(kobk::ViewData::kInheritSections, on); }
    void setInheritSliceFromParent(bool on) { setFlag(kobk::ViewData::kInheritSlice, on); }
    void setOrientToParent(bool on) { setFlag(kobk::ViewData::kOrientToParent, on); }
    bool alignToBase() const { return flag(kobk::ViewData::kAlignToBase); }
    void setAlignToBase(bool on) { setFlag(kobk::ViewData::kAlignToBase, on); }
    void setShowDefinitionInBaseView(bool on) {
        setFlag(kobk::ViewData::kShowDefinitionInBase, on);
    }

    // Reference data and justification.
    kobk::ViewEnums::EViewJustification viewJustification() const {
        return mViewData.viewJustification;
    }
    kobk::ViewEnums::ERefAndNonRefTreatment refAndNonRefTreatment() const {
        return mViewData.referenceTreatment;
    }
    kobk::ViewEnums::EViewReferenceDataState refDataState() const {
        return mViewData.referenceDataState;
    }
    void setViewJustification(kobk::ViewEnums::EViewJustification value) {
        mViewData.viewJustification = value;
    }
    void setRefAndNonRefTreatment(kobk::ViewEnums::ERefAndNonRefTreatment value) {
        mViewData.referenceTreatment = value;
    }
    void setRefDataState(kobk::ViewEnums::EViewReferenceDataState value) {
        mViewData.referenceDataState = value;
    }
    void setReferenceMargin(double margin) { mViewData.referenceMargin = margin; }
    void SetSectionStandardPartsSetting(kobk::ViewEnums::ESectionStandardPartsSetting value) {
        mViewData.sectionStandardParts = value;
    }

    // Camera.
    const KoGePoint3d& eye() const { return mViewData.eye; }
    void setEye(const KoGePoint3d& eye) { mViewData.eye = eye; }
    const KoGePoint3d& target() const { return mViewData.target; }
    void setTarget(const KoGePoint3d& target) { mViewData.target = target; }
    const KoGeVector3d& upVector() const { return mViewData.upDirection; }
    void setUpVector(const KoGeVector3d& up) { mViewData.upDirection = up; }

    // Section views.
    bool sectionMethodAligned() const { return flag(kobk::ViewData::kSectionMethodAligned); }
    void setSectionMethodAligned(bool on) { setFlag(kobk::ViewData::kSectionMethodAligned, on); }
    bool sectionFullDepth() const { return flag(kobk::ViewData::kSectionFullDepth); }
    void setSectionFullDepth(bool on) { setFlag(kobk::ViewData::kSectionFullDepth, on); }
    // The depth in server units; the converted depth is the same in the
    // drawing's units (KoDbViewRepUtil::getUnitConversionFactor of the
    // database), and each setter keeps the other in step. The most negative
    // double is a marker and is kept as it is in both.
    double sectionDepth() const { return mViewData.sectionDepth; }
    void setSectionDepth(double depth);
    double convertedSectionDepth() const { return mConvertedDepth; }
    void setConvertedSectionDepth(double depth);
    // 0, 1, or 2 (a distance: the converted depth).
    std::int32_t sectionDepthType() const { return mSectionDepthType; }
    void setSectionDepthType(std::int32_t type) { mSectionDepthType = type; }
    void setSectionParticipation(kobk::ViewEnums::ESectionParticipation value) {
        mViewData.sectionParticipation = value;
    }
    // 1 the first segment of the cut line, 2 the last.
    kobk::ViewEnums::ESectionConstrainTo sectionConstrainTo() const {
        return mViewData.sectionConstraint;
    }
    void setSectionConstrainTo(kobk::ViewEnums::ESectionConstrainTo value) {
        mViewData.sectionConstraint = value;
    }
    bool isSectionViewDirectionLeft() const { return mSectionDirectionLeft; }
    void setIsSectionViewDirectionLeft(bool left) { mSectionDirectionLeft = left; }
    bool isShowSectionLabel() const { return mShowSectionLabel; }
    void setShowSectionLabel(bool show) { mShowSectionLabel = show; }

    // The cut line of a section view or the boundary of a detail view, on
    // the parent's paper; copies share the curves.
    using CutCurves = std::vector<std::shared_ptr<const KoGeCurve3d>>;
    const CutCurves& cutCurves() const { return mCutCurves; }
    void setCutCurves(CutCurves curves) { mCutCurves = std::move(curves); }

    // The zone around its parent a projected view is placed in.
    KoCorvaneObj::ViewRepZoneType projectedViewZoneType() const { return mZone; }
    void setProjectedViewZoneType(KoCorvaneObj::ViewRepZoneType zone) { mZone = zone; }

    // Detail views.
    kobk::ViewEnums::EDetailViewFenceType boundaryType() const { return mViewData.detailFenceType; }
    void setBoundaryType(kobk::ViewEnums::EDetailViewFenceType type) {
        mViewData.detailFenceType = type;
    }
    bool jagged() const { return flag(kobk::ViewData::kJaggedDetailBoundary); }
    void setJagged(bool on) { setFlag(kobk::ViewData::kJaggedDetailBoundary, on); }
    // 0 none, 1 to 3 the model edge kinds.
    std::int32_t detailViewModelEdgeType() const { return mDetailModelEdgeType; }
    void setDetailViewModelEdgeType(std::int32_t type) { mDetailModelEdgeType = type; }
    bool displayFullBoundary() const { return mDisplayFullBoundary; }
    void setDisplayFullBoundary(bool on) { mDisplayFullBoundary = on; }
    bool displayConnectLine() const { return mDisplayConnectLine; }
    void setDisplayConnectLine(bool on) { mDisplayConnectLine = on; }

    // Label.
    const KoString& label() const { return mLabel; }
    void setLabel(const KoString& label) { mLabel = label; }
    bool labelVisibility() const { return mLabelVisibility; }
    void setLabelVisibility(bool visible) { mLabelVisibility = visible; }
    const KoString& labelIdentifier() const { return mLabelIdentifier; }
    void setLabelIdentifier(const KoString& identifier) { mLabelIdentifier = identifier; }

    // Output.
    std::int32_t dpiResolutionType() const { return mDpiResolutionType; }
    void setDpiResolutionType(std::int32_t type) { mDpiResolutionType = type; }
    std::int32_t projectionType() const { return mProjectionType; }
    void setProjectionType(std::int32_t type) { mProjectionType = type; }

    // A model-space view of some bodies only: the flag and the bodies, in order.
    bool isPartialMSView() const { return mPartialMS; }
    void getPartialMSView(bool& partial, KoDbObjectIdArray& bodyIds) const {
        partial = mPartialMS;
        bodyIds = mPartialBodies;
    }
    void setPartialMSView(bool partial, const KoDbObjectIdArray& bodyIds) {
        mPartialMS = partial;
        mPartialBodies = bodyIds;
    }
    // The bodies left out of the view's section cut, and whether they were
    // changed for a view that exists (so the change reaches the computation).
    const KoDbOccurrencePathSet& excludedCutBodies() const { return mExcludedCutBodies; }
    void setExcludedCutBodies(const KoDbOccurrencePathSet& paths) { mExcludedCutBodies = paths; }
    bool isExcludedCutBodiesChanged() const { return mExcludedCutBodiesChanged; }
    void setExcludedCutBodiesChanged(bool changed) { mExcludedCutBodiesChanged = changed; }

    // A new view's computation may leave hidden lines out.
    bool allowRemoveHiddenLine() const { return mAllowRemoveHiddenLine; }
    void setAllowRemoveHiddenLine(bool allow) { mAllowRemoveHiddenLine = allow; }

    // The hidden-line block a new view rep is built from; the info takes it.
    const KoDbViewRepHiddenLineData* viewRepHiddenLineData() const { return mHiddenLines.get(); }
    void setViewRepHiddenLineData(KoDbViewRepHiddenLineData* data);

private:
    bool flag(Bit bit) const { return mViewData.hasFlag(bit); }
    void setFlag(Bit bit, bool on) { mViewData.setFlag(bit, on); }

    kobk::ViewData mViewData;
    KoDbDatabase* mDatabase = nullptr;
    KoDbObjectId mViewRepId;
    bool mEditing = false;
    KoDbObjectId mParentViewRepId;
    KoDbObjectId mLayoutId;
    std::uint32_t mSheetId = 0;
    std::uint64_t mParentViewId = 0;
    KoGePoint3d mParentCentre;
    KoDbViewRep::SourceType mSourceType = KoDbViewRep::kFile;
    KoString mSourceKey;
    bool mAutomaticScale = false;
    double mConvertedDepth = 0.0;
    std::int32_t mSectionDepthType = 0;
    bool mPartialMS = false;
    KoDbObjectIdArray mPartialBodies;
    bool mAllowRemoveHiddenLine = false;
    KoDbObjectId mScaleId;
    KoDbObjectId mViewStyleId;
    bool mShowHatch = false;
    bool mShowHatchExplicit = false;
    KoDbObjectId mSelSetId;
    std::uint32_t mBriskenSourceFlags = 0;
    bool mSectionDirectionLeft = false;
    bool mShowSectionLabel = false;
    std::int32_t mDetailModelEdgeType = 0;
    bool mDisplayFullBoundary = false;
    bool mDisplayConnectLine = false;
    KoString mLabel;
    bool mLabelVisibility = true;
    KoString mLabelIdentifier;
    std::int32_t mDpiResolutionType = 0;
    std::int32_t mProjectionType = 0;
    std::shared_ptr<const KoDbViewRepHiddenLineData> mHiddenLines;
    KoDbOccurrencePathSet mExcludedCutBodies;
    bool mExcludedCutBodiesChanged = false;
    CutCurves mCutCurves;
    KoCorvaneObj::ViewRepZoneType mZone = KoCorvaneObj::kUndefined;
};
