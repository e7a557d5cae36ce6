// The editor's life, its change protocol and the virtual setters and getters.

#include "editor/KoCvViewEditorImpl.h"

#include "editor/KoCvDocLock.h"
#include "kocore/KoApDocManager.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <cfloat>
#include <cmath>

namespace {

using Prop = KoDbViewProp;

// The most negative double: a depth the section keeps as it is.
constexpr double kDepthMarker = -DBL_MAX;

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents ? documents->curDocument() : nullptr;
}

} // namespace

// mDocument is set in the initializer list because workingDatabase(), called in the body, reads
// it. Without a document manager or a current document the scale list is initialised with a null
// database.
KoCvViewEditorImpl::KoCvViewEditorImpl() : mDocument(currentDocument()) {
    mScaleList.init(workingDatabase(), nullptr, nullptr);
}

KoCvViewEditorImpl::KoCvViewEditorImpl(const KoCvViewEditorImpl& other)
    : KoCvViewEditor(other), mCurrentTemplate(other.mCurrentTemplate), mViewInfo(other.mViewInfo),
      mDirty(other.mDirty), mBaseViewInfo(other.mBaseViewInfo),
      mQuery(other.mQuery ? std::make_unique<KoCvViewSourceDocInfoQuery>(*other.mQuery) : nullptr),
      mDeferUpdate(other.mDeferUpdate), mDocument(other.mDocument), mScaleList(other.mScaleList),
      mRepopulateRibbon(other.mRepopulateRibbon), mSelectingBodies(other.mSelectingBodies),
      mScaleRatio(other.mScaleRatio), mCameraNeedsUpdate(other.mCameraNeedsUpdate) {}

KoCvViewEditorImpl& KoCvViewEditorImpl::operator=(const KoCvViewEditorImpl& other) {
    if (this == &other)
        return *this;
    KoCvViewEditor::operator=(other);
    mCurrentTemplate = other.mCurrentTemplate;
    mViewInfo = other.mViewInfo;
    mDirty = other.mDirty;
    mBaseViewInfo = other.mBaseViewInfo;
    mQuery = other.mQuery ? std::make_unique<KoCvViewSourceDocInfoQuery>(*other.mQuery) : nullptr;
    mDeferUpdate = other.mDeferUpdate;
    mDocument = other.mDocument;
    mScaleList = other.mScaleList;
    mRepopulateRibbon = other.mRepopulateRibbon;
    mSelectingBodies = other.mSelectingBodies;
    mScaleRatio = other.mScaleRatio;
    mCameraNeedsUpdate = other.mCameraNeedsUpdate;
    return *this;
}

KoCvViewEditorImpl::~KoCvViewEditorImpl() = default;

KoDbDatabase* KoCvViewEditorImpl::workingDatabase() const {
    return mDocument ? mDocument->database() : nullptr;
}

// Switches the view that the getters and setters work on. The dirty bits start again at 0, because
// those gathered so far describe changes to the former view.
void KoCvViewEditorImpl::setActiveViewRepInfo(KoDbViewRepInfo* info) {
    mViewInfo = info;
    mDirty = 0;
}

void KoCvViewEditorImpl::setSourceDocInfoQuery(std::unique_ptr<KoCvViewSourceDocInfoQuery> query) {
    mQuery = std::move(query);
}

// Takes a computed camera once per request: setCustomOrientation() raises the flag, and the first
// camera to arrive is copied into the info and lowers it. Later cameras are ignored until the next
// request, so they cannot overwrite the eye, target and up vector already there.
void KoCvViewEditorImpl::setComputedViewRepCamera(KoDbViewRepInfo& info,
                                                  const KoDbViewRepCamera& camera) {
    if (!mCameraNeedsUpdate)
        return;
    info.setTarget(camera.target());
    info.setEye(camera.eye());
    info.setUpVector(camera.upVector());
    mCameraNeedsUpdate = false;
}

// Common end of many setters. The overload that takes the view info returns bits for what it
// changed; 0 is taken as no change, so no notification goes out and the caller gets false. The
// bits are added to mDirty before the notification, so a listener that reads them finds this
// change included.
bool KoCvViewEditorImpl::plainChange(Bits bits) {
    if (bits == 0)
        return false;
    mDirty |= bits;
    notifyPropertyChanged(bits);
    return true;
}

// Same contract as plainChange(), with the annotation monitor stepped between recording the bits
// and notifying.
bool KoCvViewEditorImpl::representationChange(Bits bits) {
    if (bits == 0)
        return false;
    mDirty |= bits;
    announceRepresentationChange(bits);
    return true;
}

void KoCvViewEditorImpl::announceRepresentationChange(Bits bits) {
    {
        // The inner scope ends the lock before the notification, so listeners do not run while
        // this lock is held. A document that cannot be locked only skips the monitor step; the
        // notification still goes out.
        const KoCvDocLock lock(mDocument);
        if (lock.isLocked())
            KoCvAnnotationMonitorToggle::step();
    }
    notifyPropertyChanged(bits);
}

KoDbViewProp::ViewType KoCvViewEditorImpl::viewKind() const {
    return mViewInfo ? Prop::getViewType(*mViewInfo) : Prop::ViewType::kOther;
}

bool KoCvViewEditorImpl::isBaseView() const {
    return viewKind() == Prop::ViewType::kBase;
}

bool KoCvViewEditorImpl::isSectionView() const {
    return viewKind() == Prop::ViewType::kSection;
}

bool KoCvViewEditorImpl::isDetailView() const {
    return viewKind() == Prop::ViewType::kDetail;
}

// The explicit null test is needed: without a view isBaseView() is false, so its negation alone
// would let the null pointer be dereferenced.
bool KoCvViewEditorImpl::isHatchEnable() const {
    return mViewInfo && !isBaseView() &&
           KoDbAssocViewRepActionBodyUtil::isHatchOptionEnable(mViewInfo->viewRepId());
}

bool KoCvViewEditorImpl::isContainSectionViewInParentViewReps() const {
    return mViewInfo && !isBaseView() && !isDetailView() &&
           KoDbAssocViewRepActionBodyUtil::containSectionViewInParentViewReps(
               mViewInfo->parentViewRepId());
}

// The return value tells whether alignment can be asked about at all; the answer itself is in
// aligned, which stays untouched on false. A view without a parent has none.
bool KoCvViewEditorImpl::isAlignedToBase(bool& aligned) const {
    if (!mViewInfo || mViewInfo->parentViewRepId().isNull())
        return false;
    const KoDbObjectId& id = mViewInfo->viewRepId();
    // A view with an id is judged through its action body. With a null id there is nothing to look
    // up, so the flag in the info answers instead, provided there is a base view and its
    // orientation is not an isometric one.
    if (!id.isNull()) {
        if (!KoDbAssocViewRepActionBodyUtil::canBreakOrRepairAlignment(id))
            return false;
        aligned = KoDbAssocViewRepActionBodyUtil::isAligned(id);
        return true;
    }
    if (!mBaseViewInfo || isIsoView(mBaseViewInfo->viewOrientType()))
        return false;
    aligned = mViewInfo->alignToBase();
    return true;
}

// --- The interface's operations -------------------------------------------

KoDbViewRep::SourceType KoCvViewEditorImpl::sourceType() const {
    return mViewInfo ? mViewInfo->sourceType() : KoDbViewRep::SourceType(0);
}

// Returns a reference, so the empty key must outlive the call; a local string would dangle.
const KoString& KoCvViewEditorImpl::sourceKey() const {
    static const KoString kNone;
    return mViewInfo ? mViewInfo->sourceKey() : kNone;
}

// Changes source, orientation and scale as one step: their bits are joined and listeners hear
// once, after the info has been updated. The key already in use is refused before anything is
// touched, even when the direction or scale text differs.
bool KoCvViewEditorImpl::setSource(const KoString& key, const KoGeVector3d& viewDirection,
                                   const KoGeVector3d& upVector, const wchar_t* scaleText) {
    if (!mViewInfo || key == mViewInfo->sourceKey())
        return false;
    mViewInfo->setSourceKey(key);
    Bits bits = setCustomOrientation(*mViewInfo, viewDirection, upVector);
    double value = 0.0;
    KoDbObjectId scaleId;
    if (updateScaleRatio(scaleText, value, scaleId))
        bits |= setScale(*mViewInfo, scaleId, value);
    return plainChange(bits | kDirtySource);
}

// Only ending the deferral is handled here: false clears the flag and succeeds, true is refused
// and leaves the flag as it was.
bool KoCvViewEditorImpl::setDeferUpdate(bool defer) {
    if (defer)
        return false;
    mDeferUpdate = false;
    return true;
}

void KoCvViewEditorImpl::optionsDialog() {
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        plainChange(host->showViewOptionsDialog(this));
}

KoDbViewProp::ViewStyleType KoCvViewEditorImpl::viewStyleType(bool fromParent) {
    return mViewInfo ? viewStyleType(*mViewInfo, fromParent) : Prop::kStyleFromParent;
}

// The null test comes first in the chain, so the overload that needs the info runs only with a
// view; without one the setter answers false. The other one-line setters follow the same pattern.
bool KoCvViewEditorImpl::setViewStyleType(KoDbViewProp::ViewStyleType style) {
    return mViewInfo && plainChange(setViewStyleType(*mViewInfo, style));
}

KoString KoCvViewEditorImpl::viewStyle() {
    return viewStyleString(viewStyleType(false));
}

unsigned KoCvViewEditorImpl::visibility() const {
    return mViewInfo ? visibility(*mViewInfo) : 0;
}

bool KoCvViewEditorImpl::setVisibility(unsigned bits) {
    return mViewInfo && plainChange(setVisibility(*mViewInfo, bits));
}

unsigned KoCvViewEditorImpl::cutInheritance() const {
    return mViewInfo ? cutInheritance(*mViewInfo) : 0;
}

bool KoCvViewEditorImpl::setCutInheritance(unsigned inheritance) {
    return mViewInfo && plainChange(setCutInheritance(*mViewInfo, inheritance));
}

bool KoCvViewEditorImpl::setWeldment(KoDbViewProp::WeldmentType type, unsigned instanceIndex) {
    if (!mViewInfo)
        return false;
    KoString name;
    // The name is looked up only for a single instance and only when the query lists some; with
    // three entries, indexes 0 to 2 pass and 3 is refused. In other cases the name stays empty and
    // the index goes on unchecked.
    if (type == Prop::kWeldmentInstance && mQuery && !mQuery->mWeldInstances.isEmpty()) {
        // An index past the query's instances names no weld.
        if (instanceIndex >= static_cast<unsigned>(mQuery->mWeldInstances.length()))
            return false;
        name = mQuery->mWeldInstances[static_cast<int>(instanceIndex)];
    }
    return representationChange(setWeldment(*mViewInfo, type, instanceIndex, name));
}

KoDbViewProp::WeldmentType KoCvViewEditorImpl::weldment(unsigned& instanceId) {
    if (!mViewInfo) {
        instanceId = 0xFFFFFFFF;
        return Prop::kWeldmentAll;
    }
    return weldment(*mViewInfo, instanceId);
}

bool KoCvViewEditorImpl::setDesignView(const KoString& name) {
    return mViewInfo && representationChange(setDesignView(*mViewInfo, name));
}

KoString KoCvViewEditorImpl::designView() {
    return mViewInfo ? KoString(mViewInfo->designView()) : KoString();
}

KoString KoCvViewEditorImpl::positionalName() {
    return mViewInfo ? KoString(mViewInfo->positionalName()) : KoString();
}

bool KoCvViewEditorImpl::setPositionalName(const KoString& name) {
    return mViewInfo && representationChange(setPositionalName(*mViewInfo, name));
}

KoString KoCvViewEditorImpl::LOD() {
    return mViewInfo ? KoString(mViewInfo->LOD()) : KoString();
}

bool KoCvViewEditorImpl::setLOD(const KoString& name) {
    return mViewInfo && representationChange(setLOD(*mViewInfo, name));
}

KoString KoCvViewEditorImpl::presentation() {
    return mViewInfo ? KoString(mViewInfo->presentationView()) : KoString();
}

bool KoCvViewEditorImpl::setPresentation(const KoString& name) {
    return mViewInfo && representationChange(setPresentation(*mViewInfo, name));
}

KoString KoCvViewEditorImpl::memberName() {
    return mViewInfo ? KoString(mViewInfo->memberName()) : KoString();
}

bool KoCvViewEditorImpl::setMemberName(const KoString& name) {
    if (!mViewInfo)
        return false;
    // The steps of representationChange() are spelled out here because the member's
    // representations must be brought in line between recording the change and announcing it;
    // listeners are then called after that work is done.
    const Bits bits = setMemberName(*mViewInfo, name);
    if (bits == 0)
        return false;
    mDirty |= bits;
    // A member brings its own representations; keep the view's valid for it.
    if (mQuery && (mQuery->isVarlet() || mQuery->isMoldry()))
        KoCvViewRepUtil::syncRepresentationsForMember(mQuery.get(), mViewInfo, mode() == kEditing);
    announceRepresentationChange(bits);
    return true;
}

KoDbViewProp::SheetMetalType KoCvViewEditorImpl::sheetMetal() {
    return mViewInfo ? sheetMetal(*mViewInfo) : Prop::kFolded;
}

bool KoCvViewEditorImpl::setSheetMetal(KoDbViewProp::SheetMetalType type) {
    return mViewInfo && isSheetMetal() && representationChange(setSheetMetal(*mViewInfo, type));
}

KoDbViewRep::ViewOrientType KoCvViewEditorImpl::orientation() {
    return mViewInfo ? mViewInfo->viewOrientType() : KoDbViewRep::ViewOrientType(0);
}

bool KoCvViewEditorImpl::setOrientation(KoDbViewRep::ViewOrientType type) {
    return mViewInfo && plainChange(setOrientation(*mViewInfo, type));
}

// The vectors are written only for a custom orientation; for a standard one the caller's values
// stay, so the returned type must be checked before using them.
KoDbViewRep::ViewOrientType KoCvViewEditorImpl::customOrientation(KoGeVector3d& viewDirection,
                                                                  KoGeVector3d& upVector) {
    const KoDbViewRep::ViewOrientType type = orientation();
    if (mViewInfo && type == KoDbViewRep::kCustomOrient) {
        // The direction runs from eye to target and is not normalised: an eye at (0, 0, 10)
        // looking at the origin gives (0, 0, -10).
        viewDirection = mViewInfo->target() - mViewInfo->eye();
        upVector = mViewInfo->upVector();
    }
    return type;
}

bool KoCvViewEditorImpl::setCustomOrientation(const KoGeVector3d& viewDirection,
                                              const KoGeVector3d& upVector) {
    // The back end computes the camera of every custom orientation asked for.
    mCameraNeedsUpdate = true;
    return mViewInfo && plainChange(setCustomOrientation(*mViewInfo, viewDirection, upVector));
}

bool KoCvViewEditorImpl::isShowHatch() const {
    return mViewInfo && mViewInfo->isShowHatch();
}

bool KoCvViewEditorImpl::setShowHatch(bool show) {
    return mViewInfo && show != isShowHatch() && plainChange(setShowHatch(*mViewInfo, show));
}

KoDbViewProp::SectionDepthType KoCvViewEditorImpl::depthType() {
    return mViewInfo ? Prop::SectionDepthType(mViewInfo->sectionDepthType()) : Prop::kDepthFull;
}

// Sending the current type again is normally refused, but passes while isGettingInput() is true;
// the bits from the overload then decide whether anything is announced.
bool KoCvViewEditorImpl::setDepthType(KoDbViewProp::SectionDepthType type) {
    if (!mViewInfo || !isSectionView() || (type == depthType() && !isGettingInput()))
        return false;
    return representationChange(setDepthType(*mViewInfo, type));
}

double KoCvViewEditorImpl::depth() const {
    return mViewInfo ? mViewInfo->convertedSectionDepth() : 0.0;
}

// The marker is the one negative value let through. The comparison with the current depth comes
// first and uses the value as given, before thin depths are raised.
bool KoCvViewEditorImpl::setDepth(double value) {
    if (!mViewInfo || !isSectionView() || value == depth())
        return false;
    // A depth that is no number at all is refused like a negative one.
    if (value != kDepthMarker && (value < 0.0 || !std::isfinite(value)))
        return false;
    if (depthType() == Prop::kDepthDistance && value != kDepthMarker) {
        // Too thin a slice cuts nothing: the thinnest the server cuts.
        const double factor = KoDbViewRepUtil::getUnitConversionFactor(mViewInfo->database());
        // With a factor of 10, a depth of 0.0002 gives 0.00002, which is under the limit, so
        // 0.00045 is passed on; a depth of 0.001 gives 0.0001 and stays. A depth of 0 is raised
        // too.
        if (value / factor <= 3e-5)
            value = factor * 4.5e-5;
    }
    return representationChange(setDepth(*mViewInfo, value));
}

KoDbViewProp::SectionProjectionType KoCvViewEditorImpl::projectionType() {
    return mViewInfo ? Prop::getSectionProjectionType(*mViewInfo) : Prop::kProjectionOrthogonal;
}

bool KoCvViewEditorImpl::setProjectionType(KoDbViewProp::SectionProjectionType type) {
    if (!mViewInfo || !isSectionView() || type == projectionType())
        return false;
    return representationChange(setProjectionType(*mViewInfo, type));
}

// The name is compared with the editor's own copy, not with the view, and that copy is updated
// before the overload runs. The same name sent twice is therefore turned away the second time,
// even if the first gave no dirty bits.
bool KoCvViewEditorImpl::setCurrentTemplate(const KoString& name) {
    if (!mViewInfo || !(isSectionView() || isDetailView()) || name == mCurrentTemplate)
        return false;
    mCurrentTemplate = name;
    return plainChange(setCurrentTemplate(*mViewInfo, name));
}

bool KoCvViewEditorImpl::isShowViewLabel() const {
    return mViewInfo && mViewInfo->isShowSectionLabel();
}

bool KoCvViewEditorImpl::setShowViewLabel(bool show) {
    if (!mViewInfo || !(isSectionView() || isDetailView()) || show == isShowViewLabel())
        return false;
    return plainChange(setShowViewLabel(*mViewInfo, show));
}

bool KoCvViewEditorImpl::setLabelName(const KoString& label) {
    if (!mViewInfo || !(isSectionView() || isDetailView()))
        return false;
    // Upper-casing comes before validation so that the text checked is the text passed on: "b" is
    // judged as "B".
    const KoString upper = label.upper();
    bool valid = true;
    // Only a style that answers and refuses the text stops it.
    if (KoDbAssocViewRepActionBodyUtil::validateViewIdentifier(valid, mViewInfo->viewStyleId(),
                                                               upper) == Vorn::eOk &&
        !valid)
        return false;
    return plainChange(setLabelName(*mViewInfo, upper));
}

KoString KoCvViewEditorImpl::labelName() {
    return mViewInfo ? mViewInfo->labelIdentifier() : KoString();
}

KoDbObjectId KoCvViewEditorImpl::getEditingViewRepId() {
    return mViewInfo ? mViewInfo->viewRepId() : KoDbObjectId::kNull;
}

// boundaryType() gives circular for every value other than the rectangular fence, so asking for
// circular on a view with such a value counts as no change.
bool KoCvViewEditorImpl::setBoundaryType(KoDbViewProp::DetailBoundaryType type) {
    if (!mViewInfo || !isDetailView() || type == boundaryType())
        return false;
    return plainChange(setBoundaryType(*mViewInfo, type));
}

KoDbViewProp::DetailBoundaryType KoCvViewEditorImpl::boundaryType() {
    return mViewInfo && mViewInfo->boundaryType() == kobk::ViewEnums::kFenceRectangular
               ? Prop::kBoundaryRectangular
               : Prop::kBoundaryCircular;
}

bool KoCvViewEditorImpl::setModelEdgeType(KoDbDetailViewStyle::ModelEdge type) {
    if (!mViewInfo || !isDetailView() || type == modelEdgeType())
        return false;
    return plainChange(setModelEdgeType(*mViewInfo, type));
}

KoDbDetailViewStyle::ModelEdge KoCvViewEditorImpl::modelEdgeType() {
    return mViewInfo ? KoDbDetailViewStyle::ModelEdge(mViewInfo->detailViewModelEdgeType())
                     : KoDbDetailViewStyle::kSmooth;
}

// The body list is not compared here; the overload alone decides, through its bits, whether the
// selection counts as a change.
bool KoCvViewEditorImpl::setModelSpaceSelection(bool partial, const KoDbObjectIdArray& bodyIds) {
    return mViewInfo && plainChange(setModelSpaceSelection(*mViewInfo, partial, bodyIds));
}
