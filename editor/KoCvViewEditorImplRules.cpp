// The property rules of a view description: each static setter stores what
// changes and answers its bits, 0 when the description already held it.

#include "editor/KoCvParentViewChain.h"
#include "editor/KoCvViewEditorImpl.h"

#include "shell/KoCorvaneUtil.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <memory>

namespace {

using Prop = KoDbViewProp;
using Editor = KoCvViewEditorImpl;
namespace Groups = kobk::ViewEnums;

// weldment answers this id for a view outside kWeldmentGroupType3, so an instance id left in the
// description does not show.
constexpr unsigned kNoWeldInstance = 0xFFFFFFFF;

// Style and shading stored for an own style.
void storeStyle(KoDbViewRepInfo& info, Prop::ViewStyleType style) {
    // The range test and the shaded test below rely on the order of the enum, with the shaded
    // styles after the unshaded ones. A style outside the range leaves the description as it was.
    if (style < Prop::kStyleHiddenLines || style > Prop::kStyleShadedVisibleLines)
        return;
    // One style is kept in two fields: kStyleShadedHiddenLines becomes shaded with type 2,
    // kStyleVisibleLines unshaded with type 1.
    const bool hidden = style == Prop::kStyleHiddenLines || style == Prop::kStyleShadedHiddenLines;
    info.setIsShaded(style >= Prop::kStyleShadedHiddenLines);
    info.setViewStyleType(KoDbViewRep::ViewStyleType(hidden ? 2 : 1));
}

// A model-file view shows its flat pattern when the cloud-model host says the
// key names one that is not the key's very start.
bool keyNamesFlatPattern(const KoDbViewRepInfo& info) {
    const std::size_t at = info.sourceKey().str().find(L"FlatPattern");
    if (at == std::wstring::npos || at == 0)
        return false;
    IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost();
    return host && host->isFlatPatternSource();
}

// Walks up the descriptions while each inherits (inherits answers); the last
// one read is given to answer. Without a parent, or when one cannot be read,
// the walk ends with that step.
template <class Inherits, class Answer, class Ended>
auto throughParents(const KoDbViewRepInfo& info, Inherits inherits, Answer answer, Ended ended) {
    KoCvParentViewChain chain(info);
    const KoDbViewRepInfo* current = &info;
    std::unique_ptr<KoDbViewRepInfo> parent;
    while (inherits(*current)) {
        // Each description is read into an object of its own because current may still point into
        // parent. Moving next into parent frees the old one, so it must wait until the read is
        // done, and current is reset right after it.
        auto next = std::make_unique<KoDbViewRepInfo>();
        const KoCvParentViewChain::Step step = chain.readParent(*current, *next);
        // A failed step gives up what was climbed so far: the result comes from ended, not from
        // the last description that could be read.
        if (step != KoCvParentViewChain::kRead)
            return ended(step);
        parent = std::move(next);
        current = parent.get();
    }
    return answer(*current);
}

} // namespace

// With fromParent false an inheriting view answers kStyleFromParent. With true the style is
// resolved up the parents, and a walk that cannot finish answers kStyleFromParent again.
KoDbViewProp::ViewStyleType Editor::viewStyleType(const KoDbViewRepInfo& info, bool fromParent) {
    if (!info.inheritStyle())
        return Prop::getViewStyleType(info);
    if (!fromParent)
        return Prop::kStyleFromParent;
    return throughParents(
        info, [](const KoDbViewRepInfo& i) { return i.inheritStyle(); },
        [](const KoDbViewRepInfo& i) { return Prop::getViewStyleType(i); },
        [](KoCvParentViewChain::Step) { return Prop::kStyleFromParent; });
}

Editor::Bits Editor::setViewStyleType(KoDbViewRepInfo& info, KoDbViewProp::ViewStyleType style) {
    // The comparison is unresolved, so going from inheriting to an own style that equals the
    // parent's still counts as a change.
    if (style == viewStyleType(info, false))
        return 0;
    // The flag has to be set before the parent's style is looked up, since viewStyleType would
    // otherwise answer the view's own style. The style found is then stored too, next to the
    // inherit flag.
    info.setInheritStyle(style == Prop::kStyleFromParent);
    storeStyle(info, style == Prop::kStyleFromParent ? viewStyleType(info, true) : style);
    return kDirtyViewStyle;
}

KoString Editor::viewStyleString(KoDbViewProp::ViewStyleType style) {
    switch (style) {
    case Prop::kStyleFromParent:
        return KoCorvaneUtil::loadResourceString(218);
    case Prop::kStyleHiddenLines:
        return KoCorvaneUtil::loadResourceString(220);
    case Prop::kStyleVisibleLines:
        return KoCorvaneUtil::loadResourceString(219);
    case Prop::kStyleShadedHiddenLines:
        return KoCorvaneUtil::loadResourceString(222);
    case Prop::kStyleShadedVisibleLines:
        return KoCorvaneUtil::loadResourceString(221);
    }
    return KoString();
}

unsigned Editor::visibility(const KoDbViewRepInfo& info) {
    unsigned bits = 0;
    // A flag needs both an entry here and a setter in setVisibility. Without the entry, switching
    // that flag off alone would compare equal and be dropped, and callers that change one bit of
    // this mask and pass it back would clear the flag.
    const std::pair<bool, VisibilityFlag> flags[] = {
        {info.showInterferenceEdges(), kInterferenceEdges},
        {info.showTangentEdges(), kTangentEdges},
        {info.foreshortened(), kForeshortened},
        {info.bendEdges(), kBendEdges},
        {info.displayThreadFeatures(), kThreadFeatures},
        {info.showTrails(), kTrails},
        {info.wantFlatPattern(), kFlatPatternWanted},
        {info.automaticScale(), kAutomaticScale},
    };
    for (const auto& [on, bit] : flags)
        bits |= on ? bit : 0u;
    return bits;
}

Editor::Bits Editor::setVisibility(KoDbViewRepInfo& info, unsigned bits) {
    // Foreshortening needs tangent edges.
    unsigned wanted = bits;
    if ((wanted & (kTangentEdges | kForeshortened)) == kForeshortened)
        wanted &= ~unsigned(kForeshortened);
    if (wanted == visibility(info))
        return 0;
    info.setshowInterferenceEdges(wanted & kInterferenceEdges);
    info.setShowTangentEdges(wanted & kTangentEdges);
    info.setForeshortened(wanted & kForeshortened);
    info.setBendEdges(wanted & kBendEdges);
    info.setDisplayThreadFeatures(wanted & kThreadFeatures);
    info.setShowTrails(wanted & kTrails);
    info.setAutomaticScale(wanted & kAutomaticScale);
    // A source key that names a flat pattern turns the wish on even when the caller left the bit
    // out, so the stored flags can hold more than was asked for.
    info.setWantFlatPattern((bits & kFlatPatternWanted) != 0 || keyNamesFlatPattern(info));
    return kDirtyVisibility;
}

unsigned Editor::cutInheritance(const KoDbViewRepInfo& info) {
    return info.inheritSectionsFromParent() ? 1u : 0u;
}

Editor::Bits Editor::setCutInheritance(KoDbViewRepInfo& info, unsigned inheritance) {
    if (inheritance == cutInheritance(info))
        return 0;
    info.setInheritSectionsFromParent((inheritance & 1u) != 0);
    return kDirtyCutInheritance;
}

KoDbViewProp::SheetMetalType Editor::sheetMetal(const KoDbViewRepInfo& info) {
    return Prop::getSheetMetalType(info);
}

Editor::Bits Editor::setSheetMetal(KoDbViewRepInfo& info, KoDbViewProp::SheetMetalType type) {
    if (type == sheetMetal(info))
        return 0;
    if (type != Prop::kFolded) {
        info.setWantFlatPattern(true);
        info.setDisplayPunchCenter(false);
        return kDirtySheetMetal;
    }
    // Cleared before visibility is read, so that the mask passed on to setVisibility no longer
    // carries kFlatPatternWanted.
    info.setWantFlatPattern(false);
    info.setDisplayPunchCenter(false);
    const unsigned shown = visibility(info);
    if ((shown & kBendEdges) == 0)
        return kDirtySheetMetal;
    return kDirtySheetMetal | setVisibility(info, shown & ~unsigned(kBendEdges));
}

bool Editor::isIsoView(KoDbViewRep::ViewOrientType type) {
    return type >= 6 && type <= 9;
}

Editor::Bits Editor::setOrientation(KoDbViewRepInfo& info, KoDbViewRep::ViewOrientType type) {
    const KoDbViewRep::ViewOrientType old = info.viewOrientType();
    if (type == old)
        return 0;
    Bits bits = kDirtyOrientation;
    // The edge flags follow only when the view crosses between isometric and other orientations.
    // Going from 7 to 8 leaves the tangent edges as they are; going from 7 to 2 clears them, and
    // foreshortening with them because it cannot stand alone.
    if (isIsoView(type) && !isIsoView(old))
        bits |= setVisibility(info, visibility(info) | kTangentEdges);
    else if (!isIsoView(type) && isIsoView(old))
        bits |= setVisibility(info, visibility(info) & ~unsigned(kTangentEdges | kForeshortened));
    info.setViewOrientType(type);
    return bits;
}

Editor::Bits Editor::setCustomOrientation(KoDbViewRepInfo& info, const KoGeVector3d& viewDirection,
                                          const KoGeVector3d& upVector) {
    const Bits bits = setVisibility(info, visibility(info) | kTangentEdges);
    info.setViewOrientType(KoDbViewRep::kCustomOrient);
    const KoGePoint3d origin;
    // The target is the origin and the eye lies against the view direction, so the line from eye
    // to target runs along it: a direction of (0, 0, -1) puts the eye at (0, 0, 1).
    info.setEye(origin - viewDirection);
    info.setTarget(origin);
    info.setUpVector(upVector);
    return kDirtyCustomOrientation | bits;
}

KoDbViewProp::WeldmentType Editor::weldment(const KoDbViewRepInfo& info, unsigned& instanceId) {
    // The id is meaningful for a single instance only. In another group the stored one may be a
    // leftover, because setWeldment does not clear it when the group changes.
    instanceId = info.weldmentGroup() == Groups::kWeldmentGroupType3 ? info.weldmentInstanceId()
                                                                     : kNoWeldInstance;
    return Prop::getWeldmentType(info);
}

kobk::ViewEnums::EGroupType Editor::toWeldmentGroup(KoDbViewProp::WeldmentType type) {
    switch (type) {
    case Prop::kWeldmentParts:
        return Groups::kWeldmentGroupType1;
    case Prop::kWeldmentPreparations:
        return Groups::kWeldmentGroupType2;
    case Prop::kWeldmentInstance:
        return Groups::kWeldmentGroupType3;
    case Prop::kWeldmentAll:
        break;
    }
    return Groups::kWeldmentGroupType0;
}

Editor::Bits Editor::setWeldment(KoDbViewRepInfo& info, KoDbViewProp::WeldmentType type,
                                 unsigned instanceId, const KoString& instanceName) {
    const Groups::EGroupType group = toWeldmentGroup(type);
    if (group == Groups::kWeldmentGroupType3) {
        // A single instance is unchanged only when group and id both match; the name is not
        // compared. Going from instance 5 to instance 7 keeps the group and still counts as a
        // change.
        if (info.weldmentGroup() == group && info.weldmentInstanceId() == instanceId)
            return 0;
        info.setWeldmentInstanceId(instanceId);
        info.setWeldInstanceName(instanceName);
    } else if (info.weldmentGroup() == group) {
        return 0;
    }
    info.setWeldmentGroup(group);
    return kDirtyWeldment;
}

Editor::Bits Editor::setViewOptions(KoDbViewRepInfo& info,
                                    kobk::ViewEnums::EViewJustification justification,
                                    kobk::ViewEnums::EViewReferenceDataState refDataState,
                                    kobk::ViewEnums::ERefAndNonRefTreatment refTreatment) {
    Bits bits = 0;
    if (info.viewJustification() != justification) {
        info.setViewJustification(justification);
        bits |= kDirtyJustification;
    }
    if (info.refDataState() != refDataState) {
        info.setRefDataState(refDataState);
        bits |= kDirtyRefDataState;
    }
    if (info.refAndNonRefTreatment() != refTreatment) {
        info.setRefAndNonRefTreatment(refTreatment);
        bits |= kDirtyRefTreatment;
    }
    return bits;
}

namespace {
// A representation name is stored when it differs exactly.
template <class Get, class Set>
Editor::Bits setName(KoDbViewRepInfo& info, const KoString& name, Get get, Set set,
                     Editor::Bits bit) {
    if ((info.*get)() == name.str())
        return 0;
    (info.*set)(name);
    return bit;
}
} // namespace

// This setter and the four name setters after it differ only in the getter, setter and bit they
// hand to setName. The three must belong together, or one name would be compared and another
// overwritten.
Editor::Bits Editor::setDesignView(KoDbViewRepInfo& info, const KoString& name) {
    return setName(info, name, &KoDbViewRepInfo::designView, &KoDbViewRepInfo::setDesignView,
                   kDirtyDesignView);
}

Editor::Bits Editor::setPositionalName(KoDbViewRepInfo& info, const KoString& name) {
    return setName(info, name, &KoDbViewRepInfo::positionalName,
                   &KoDbViewRepInfo::setPositionalName, kDirtyPositional);
}

Editor::Bits Editor::setLOD(KoDbViewRepInfo& info, const KoString& name) {
    return setName(info, name, &KoDbViewRepInfo::LOD, &KoDbViewRepInfo::setLOD, kDirtyLOD);
}

Editor::Bits Editor::setPresentation(KoDbViewRepInfo& info, const KoString& name) {
    return setName(info, name, &KoDbViewRepInfo::presentationView,
                   &KoDbViewRepInfo::setPresentationView, kDirtyPresentation);
}

Editor::Bits Editor::setMemberName(KoDbViewRepInfo& info, const KoString& name) {
    return setName(info, name, &KoDbViewRepInfo::memberName, &KoDbViewRepInfo::setMemberName,
                   kDirtyMember);
}

Editor::Bits Editor::setModelSpaceSelection(KoDbViewRepInfo& info, bool partial,
                                            const KoDbObjectIdArray& bodyIds) {
    bool storedPartial = false;
    KoDbObjectIdArray stored;
    info.getPartialMSView(storedPartial, stored);
    // Equal lengths are required first because the loop indexes both arrays by the length of
    // stored. Order counts: the same two bodies the other way round are stored as a new selection.
    bool same = storedPartial == partial && stored.length() == bodyIds.length();
    for (int i = 0; same && i < stored.length(); ++i)
        same = stored[i] == bodyIds[i];
    if (same)
        return 0;
    info.setPartialMSView(partial, bodyIds);
    return kDirtyModelSpaceSelection;
}

// From here to setBoundaryType nothing is compared with the stored value and the bit comes back on
// each call, so a caller that wants to avoid needless updates has to compare beforehand.
Editor::Bits Editor::setShowHatch(KoDbViewRepInfo& info, bool show) {
    info.setShowHatching(show, true);
    return kDirtyShowHatch;
}

Editor::Bits Editor::setDepthType(KoDbViewRepInfo& info, KoDbViewProp::SectionDepthType type) {
    Prop::setSectionDepthType(info, type);
    return kDirtyDepthType;
}

Editor::Bits Editor::setDepth(KoDbViewRepInfo& info, double convertedDepth) {
    Prop::setConvertedSectionDepth(info, convertedDepth);
    return kDirtyDepth;
}

Editor::Bits Editor::setProjectionType(KoDbViewRepInfo& info,
                                       KoDbViewProp::SectionProjectionType type) {
    info.setSectionMethodAligned(type == Prop::kProjectionAligned);
    return kDirtyProjectionType;
}

// Nothing is written to the description; the bit alone reports the template change.
Editor::Bits Editor::setCurrentTemplate(KoDbViewRepInfo&, const KoString&) {
    return kDirtyTemplate;
}

Editor::Bits Editor::setShowViewLabel(KoDbViewRepInfo& info, bool show) {
    info.setShowSectionLabel(show);
    return kDirtyShowViewLabel;
}

Editor::Bits Editor::setLabelName(KoDbViewRepInfo& info, const KoString& label) {
    info.setLabelIdentifier(label);
    return kDirtyLabelName;
}

Editor::Bits Editor::setBoundaryType(KoDbViewRepInfo& info, KoDbViewProp::DetailBoundaryType type) {
    info.setBoundaryType(type == Prop::kBoundaryRectangular ? Groups::kFenceRectangular
                                                            : Groups::kFenceCircular);
    return kDirtyBoundaryType;
}

Editor::Bits Editor::setModelEdgeType(KoDbViewRepInfo& info, KoDbDetailViewStyle::ModelEdge type) {
    const bool updated = Prop::setDetailModelEdgeType(info, type);
    // This answer is never 0. It is 2 << 29, which is 0x40000000, when the style call reports an
    // update, and 1 << 29, which is 0x20000000, when it does not, so the caller can tell the two
    // outcomes apart.
    return Bits(updated ? 2 : 1) << 29;
}

double Editor::scale(const KoDbViewRepInfo& info, bool fromParent) {
    KoDbObjectId ignored;
    return scale(ignored, info, fromParent);
}

double Editor::scale(KoDbObjectId& scaleId, const KoDbViewRepInfo& info, bool fromParent) {
    scaleId = KoDbObjectId::kNull;
    if (!info.inheritScale()) {
        scaleId = info.scaleId();
        return info.scale();
    }
    // -1.0 stands for an inherited scale that is left unresolved, and setScale takes a negative
    // value in the same sense.
    if (!fromParent || info.parentViewRepId().isNull())
        return -1.0;
    // The walk stops at the first description that has its own scale or no parent. If the view and
    // its parent both inherit and the grandparent has 0.5, the answer is 0.5 with the
    // grandparent's scale id. A parent that cannot be read gives 1.0 and a null id.
    return throughParents(
        info,
        [](const KoDbViewRepInfo& i) { return i.inheritScale() && !i.parentViewRepId().isNull(); },
        [&scaleId](const KoDbViewRepInfo& i) {
            if (i.inheritScale())
                return -1.0; // inherits, but from no parent
            scaleId = i.scaleId();
            return i.scale();
        },
        [](KoCvParentViewChain::Step) { return 1.0; });
}

Editor::Bits Editor::setScale(KoDbViewRepInfo& info, const KoDbObjectId& scaleId, double value) {
    KoDbObjectId ownId;
    // An inheriting view reads as -1.0 here, so asking again for the parent's scale with the id
    // already stored is no change.
    const double own = scale(ownId, info, false);
    const double difference = own - value;
    // Number and id must both match: 0.5 and 0.5000004 are within the tolerance, but the same
    // ratio under another scale id is still stored.
    if (difference > -1e-6 && difference < 1e-6 && info.scaleId() == scaleId)
        return 0;
    if (value < 0.0) {
        // Set before the lookup, because scale would otherwise stop at the view's own value and
        // never reach the parent.
        info.setInheritScale(true);
        KoDbObjectId parentId;
        const double parent = scale(parentId, info, true);
        if (!parentId.isNull())
            info.setScaleId(parentId);
        else
            info.setScale(parent);
        return kDirtyScale;
    }
    info.setInheritScale(false);
    info.setScale(scaleId, value);
    return kDirtyScale;
}

// --- The source model's kind ---------------------------------------------

bool Editor::hasQueryFlag(bool (KoCvViewSourceDocInfoQuery::*test)() const) const {
    // The model questions below go through this test, so a true answer from one of them also
    // proves that mQuery is set.
    return sourceType() == KoDbViewRep::kFile && mQuery && (mQuery.get()->*test)();
}

bool Editor::isPart() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isPart);
}
bool Editor::isAssembly() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isAssembly);
}
bool Editor::isPresentation() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isPresentation);
}
bool Editor::isSheetMetal() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isSheetMetal);
}
bool Editor::isWeldment() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isWeldment);
}
bool Editor::isVarlet() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isVarlet);
}
bool Editor::isMoldry() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isMoldry);
}
bool Editor::isMultiBody() const {
    return hasQueryFlag(&KoCvViewSourceDocInfoQuery::isMultiBody);
}
bool Editor::hasFlatPattern() const {
    return isSheetMetal() && hasQueryFlag(&KoCvViewSourceDocInfoQuery::hasFlatPattern);
}
bool Editor::hasMembers() const {
    // mQuery can be dereferenced here only because isVarlet or isMoldry has just answered true;
    // the order of the operands must stay.
    return (isVarlet() || isMoldry()) && !mQuery->members().isEmpty();
}
