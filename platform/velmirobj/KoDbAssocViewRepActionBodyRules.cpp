// What the action bodies allow of a view: identifiers, hatching, alignment.

#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRep.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A view that does not open also answers kOtherView, so callers must look at opened before they
// rely on the type.
KoDbViewRep::ViewType viewTypeOf(const KoDbObjectId& viewRepId, bool& opened) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    opened = viewRep.openStatus() == Vorn::eOk;
    return opened ? viewRep->viewType() : KoDbViewRep::kOtherView;
}

bool centreOf(const KoDbObjectId& viewRepId, KoGePoint3d& centre) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    centre = viewRep->impViewRep()->center();
    return true;
}

} // namespace

Vorn::ErrorStatus
KoDbAssocViewRepActionBodyUtil::validateViewIdentifier(bool& valid, const KoDbObjectId& viewStyleId,
                                                       const KoString& identifier) {
    // A null style is accepted without a check. One that is given must open, or its status is
    // returned and valid keeps its old value.
    if (!viewStyleId.isNull()) {
        KoDbObject* style = nullptr;
        const Vorn::ErrorStatus status =
            kodbOpenKoDbObject(style, viewStyleId, KoDbOpenMode::kForRead);
        if (status != Vorn::eOk)
            return status;
        style->close();
    }
    const std::wstring& text = identifier.str();
    // Only unaccented Latin letters and digits pass: "A1" is valid, "A-1" and empty text are not.
    // A rejected identifier still returns eOk, as the verdict is in valid.
    valid = !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
    });
    return Vorn::eOk;
}

bool KoDbAssocViewRepActionBodyUtil::isHatchOptionEnable(const KoDbObjectId& viewRepId) {
    bool opened = false;
    const KoDbViewRep::ViewType type = viewTypeOf(viewRepId, opened);
    return opened && (type == KoDbViewRep::kSectionView || type == KoDbViewRep::kDetailView);
}

bool KoDbAssocViewRepActionBodyUtil::containSectionViewInParentViewReps(
    const KoDbObjectId& viewRepId) {
    std::set<KoDbObjectId> seen;
    // The walk starts at the view itself, so a section view answers true without any parent. An id
    // met twice fails the insert, which ends the walk when parent links form a loop.
    for (KoDbObjectId id = viewRepId; !id.isNull() && seen.insert(id).second;
         id = parentViewRepId(id)) {
        bool opened = false;
        // The left operand runs first, so opened is already set when it is tested.
        if (viewTypeOf(id, opened) == KoDbViewRep::kSectionView && opened)
            return true;
    }
    return false;
}

bool KoDbAssocViewRepActionBodyUtil::canBreakOrRepairAlignment(const KoDbObjectId& viewRepId) {
    bool opened = false;
    const KoDbViewRep::ViewType type = viewTypeOf(viewRepId, opened);
    // parentViewRepId is null for a parent that cannot be opened, so such a view is refused as
    // well.
    return opened && (type == KoDbViewRep::kProjectedView || type == KoDbViewRep::kSectionView) &&
           !parentViewRepId(viewRepId).isNull();
}

bool KoDbAssocViewRepActionBodyUtil::isHorizontalAligned(const KoDbObjectId& viewRepId) {
    KoGePoint3d own;
    KoGePoint3d parent;
    if (!centreOf(viewRepId, own) || !centreOf(parentViewRepId(viewRepId), parent))
        return false;
    // A view 30 away in x and 5 away in y is horizontal. Equal offsets answer false.
    return std::abs(own.y - parent.y) < std::abs(own.x - parent.x);
}

// A stored alignment of 0 or more wins; otherwise the answer comes from the present positions. It
// is 0 when the view is not aligned or its parent does not open, 1 when the x offset is the
// larger, and 2 otherwise, a tie included.
std::int32_t KoDbViewRep::getOriginalAlignmentType() const {
    if (mOriginalAlignment >= 0)
        return mOriginalAlignment;
    KoGePoint3d parent;
    if (!isAligned() || !centreOf(mImp->parentViewRepId(), parent))
        return 0;
    const KoGePoint3d& own = mImp->center();
    return std::abs(own.y - parent.y) < std::abs(own.x - parent.x) ? 1 : 2;
}

// The view rep's own id serves as the action body id, given only when the view opens.
KoDbObjectId KoDbAssocViewRepActionBodyUtil::viewRepActionBodyId(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    return viewRep.openStatus() == Vorn::eOk ? viewRepId : KoDbObjectId::kNull;
}
