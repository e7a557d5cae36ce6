/*
 * Answers questions about view reps, and changes them, by object id: each call opens what it
 * needs, reads or writes it, and keeps nothing open for the next. Getters of a single property go
 * through readViewRep and setters through writeViewRep, which turn a failed open into the returned
 * status. Listings walk the whole drawing through collectViewReps, while family lookups follow the
 * parent id and the child handles stored in the views. The only state kept here is a test switch
 * for the drawing listing.
 */
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbViewport.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/testing.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Read by viewRepIdsOnDatabase alone; the listing by layout works on regardless of it.
bool listingFails = false;

using Fault = kotest::ViewRepFault;

// Runs read on the view rep opened for read; the open's status when it fails,
// eGeneralFailure when a test made the operation fail.
template <class Read>
Vorn::ErrorStatus readViewRep(const KoDbObjectId& viewRepId, Fault fault, Read read) {
    // Tested before the open, so a fault set by a test wins even when the id is bad.
    if (kotest::hasViewRepFault(fault))
        return Vorn::eGeneralFailure;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    // The callback's own status becomes the result, so a view that opens can still report a
    // missing value.
    return read(*viewRep.object());
}

// The writing counterpart of readViewRep. It has no fault to test, and the status of the setter
// run on the view is passed back unchanged.
template <class Write>
Vorn::ErrorStatus writeViewRep(const KoDbObjectId& viewRepId, Write write) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    return write(*viewRep.object());
}

// Makes a null id an error and leaves out untouched, so callers of the getters never receive eOk
// together with a null id.
Vorn::ErrorStatus found(const KoDbObjectId& id, KoDbObjectId& out) {
    if (id.isNull())
        return Vorn::eInvalidId;
    out = id;
    return Vorn::eOk;
}

// Appends the view reps whose parent is the view, as its children list names
// them; the view's open status when it does not open.
Vorn::ErrorStatus directChildren(const KoDbObjectId& viewRepId,
                                 std::vector<KoDbObjectId>& children) {
    KoDbObjectPointer<KoDbViewRep> parent(viewRepId, KoDbOpenMode::kForRead);
    if (parent.openStatus() != Vorn::eOk)
        return parent.openStatus();
    for (KoDbHandle handle : parent->impViewRep()->childViewRepHandles()) {
        // Children are stored as handles, which mean something only within one database, so the
        // parent's database is used to make the id.
        const KoDbObjectId childId(viewRepId.database(), handle);
        KoDbObjectPointer<KoDbViewRep> child(childId, KoDbOpenMode::kForRead);
        // The link must hold from both ends: a listed child that does not open, or that names
        // another parent, is dropped without an error. A handle listed twice is still added twice,
        // and the callers remove the repeat.
        if (child.openStatus() == Vorn::eOk && child->impViewRep()->parentViewRepId() == viewRepId)
            children.push_back(childId);
    }
    return Vorn::eOk;
}

// Every view rep of the drawing for which keep answers true, in handle order.
template <class Keep>
void collectViewReps(KoDbDatabase* database, KoDbObjectIdArray& viewRepIds, Keep keep) {
    // The view reps are found by class on one walk, then opened as any reader would.
    std::vector<KoDbObjectId> candidates;
    const KoRxClass* viewRepClass = KoDbViewRep::desc();
    database->forEachObject([&](const KoDbObject& object) {
        if (object.isKindOf(viewRepClass))
            candidates.push_back(object.objectId());
    });
    for (const KoDbObjectId& id : candidates) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        // A view rep that does not open is left out quietly, so a listing can return eOk and still
        // lack it. The order of the test matters, since keep needs an opened object.
        if (viewRep.openStatus() == Vorn::eOk && keep(*viewRep.object()))
            viewRepIds.append(id);
    }
}

} // namespace

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(KoDbDatabase* database,
                                                                       KoDbObjectIdArray& ids) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    if (listingFails)
        return Vorn::eGeneralFailure;
    collectViewReps(database, ids, [](const KoDbViewRep&) { return true; });
    return Vorn::eOk;
}

// Finds the layout through the block and then compares it with the layout of every view rep in the
// drawing, so the cost grows with the drawing and not with the layout.
Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(const KoDbObjectId& blockId,
                                                                     KoDbObjectIdArray& ids) {
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return block.openStatus();
    const KoDbObjectId layoutId = block->getLayoutId();
    // Stopping here also keeps a null layout from matching view reps that have no layout of their
    // own.
    if (layoutId.isNull())
        return Vorn::eInvalidId;
    collectViewReps(blockId.database(), ids,
                    [&](const KoDbViewRep& viewRep) { return viewRep.layoutId() == layoutId; });
    return Vorn::eOk;
}

// Works backwards, as it starts from the viewport alone: the viewport gives its block, the block
// gives the view reps on its layout, and the first of these that names the viewport is the answer.
// Null covers every failure on the way as well as a viewport that belongs to no view.
KoDbObjectId KoDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(const KoDbObjectId& viewportId) {
    KoDbObjectId blockId;
    {
        KoDbObjectPointer<KoDbViewport> viewport(viewportId, KoDbOpenMode::kForRead);
        if (viewport.openStatus() != Vorn::eOk)
            return KoDbObjectId::kNull;
        // Copied out so that the viewport's pointer goes out of scope before the layout is
        // searched.
        blockId = viewport->blockId();
    }
    KoDbObjectIdArray onLayout;
    if (viewRepIdsOnLayout(blockId, onLayout) != Vorn::eOk)
        return KoDbObjectId::kNull;
    for (const KoDbObjectId& id : onLayout) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() == Vorn::eOk && viewRep->viewportId() == viewportId)
            return id;
    }
    return KoDbObjectId::kNull;
}

// Gives the parent only when the parent itself can be opened. A null answer can therefore mean
// that the view did not open, that it has no parent, or that the stored parent id no longer leads
// to a view rep.
KoDbObjectId KoDbAssocViewRepActionBodyUtil::parentViewRepId(const KoDbObjectId& viewRepId) {
    KoDbObjectId parentId;
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            return KoDbObjectId::kNull;
        // The id outlives the inner scope, so the view's pointer is gone before the parent is
        // opened.
        parentId = viewRep->impViewRep()->parentViewRepId();
    }
    KoDbObjectPointer<KoDbViewRep> parent(parentId, KoDbOpenMode::kForRead);
    return parent.openStatus() == Vorn::eOk ? parentId : KoDbObjectId::kNull;
}

// Lists either the direct children or all descendants, appending to what childIds already holds.
// An error can come only from opening the view itself, and then nothing has been appended.
Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(
    const KoDbObjectId& viewRepId, KoDbObjectIdArray& childIds, bool directOnly,
    ViewRepFilter filter) {
    std::vector<KoDbObjectId> children;
    if (const Vorn::ErrorStatus status = directChildren(viewRepId, children); status != Vorn::eOk)
        return status;
    auto keep = [&](const KoDbObjectId& child) {
        // An empty filter accepts everything. In the deep walk the filter decides only what is
        // listed: the children of a rejected view are still visited, so a grandchild can appear
        // without its parent.
        if (!filter || filter(child))
            childIds.append(child);
    };
    if (directOnly) {
        // A list naming a child twice lists it once.
        for (std::size_t i = 0; i < children.size(); ++i)
            if (std::find(children.begin(), children.begin() + static_cast<std::ptrdiff_t>(i),
                          children[i]) == children.begin() + static_cast<std::ptrdiff_t>(i))
                keep(children[i]);
        return Vorn::eOk;
    }
    // Starting with the view itself keeps it out of its own descendants should the links lead back
    // to it.
    std::set<KoDbObjectId> seen{viewRepId};
    // Depth first, children in order: the stack holds them last first.
    std::vector<KoDbObjectId> pending(children.rbegin(), children.rend());
    // With children A and B, and C below A, the stack starts as B, A. A is taken and C pushed on
    // top of B, then C and B follow, so the list reads A, C, B.
    while (!pending.empty()) {
        const KoDbObjectId child = pending.back();
        pending.pop_back();
        // Repeats are dropped when taken off the stack, not when pushed, so an id may wait there
        // twice but is handled once. This also ends the walk on a loop of children.
        if (!seen.insert(child).second)
            continue;
        keep(child);
        // Emptied first because directChildren appends; otherwise the former level would be pushed
        // again.
        children.clear();
        // The status is not needed: a view that fails to open adds no children, and the walk goes
        // on with those still pending.
        directChildren(child, children);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return Vorn::eOk;
}

// False also stands for a view that does not open, so it does not prove that the view exists.
bool KoDbAssocViewRepActionBodyUtil::isAligned(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    return viewRep.openStatus() == Vorn::eOk && viewRep->isAligned();
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::getViewStyle(const KoDbObjectId& viewRepId,
                                                               KoDbObjectId& styleId) {
    // A view without a style gives eInvalidId, and styleId then keeps its old value.
    return readViewRep(viewRepId, Fault::getViewStyle, [&](const KoDbViewRep& viewRep) {
        return found(viewRep.viewStyleId(), styleId);
    });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::getShowHatch(const KoDbObjectId& viewRepId,
                                                               bool& show, bool) {
    return readViewRep(viewRepId, Fault::getShowHatch, [&](const KoDbViewRep& viewRep) {
        show = viewRep.showHatch();
        return Vorn::eOk;
    });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::getViewIdentifier(const KoDbObjectId& viewRepId,
                                                                    KoString& identifier) {
    return readViewRep(viewRepId, Fault::getViewIdentifier, [&](const KoDbViewRep& viewRep) {
        // An empty identifier counts as missing: the caller gets eInvalidId and its string is not
        // overwritten.
        if (viewRep.viewIdentifier().isEmpty())
            return Vorn::eInvalidId;
        identifier = viewRep.viewIdentifier();
        return Vorn::eOk;
    });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::getViewLabel(const KoDbObjectId& viewRepId,
                                                               KoDbObjectId& labelId) {
    return readViewRep(viewRepId, Fault::getViewLabel, [&](const KoDbViewRep& viewRep) {
        return found(viewRep.viewLabelId(), labelId);
    });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::getViewSymbol(const KoDbObjectId& viewRepId,
                                                                KoDbObjectId& symbolId) {
    // The id is returned as stored; the symbol itself is not opened, so its existence is not
    // checked here.
    return readViewRep(viewRepId, Fault::getViewSymbol, [&](const KoDbViewRep& viewRep) {
        return found(viewRep.viewSymbolId(), symbolId);
    });
}

// Goes from the view to its symbol and from there to the edge type. The symbol lookup matches
// getViewSymbol but has a fault of its own, so a test can make one fail without the other.
Vorn::ErrorStatus
KoDbAssocViewRepActionBodyUtil::getDetailSymbolModelEdgeType(const KoDbObjectId& viewRepId,
                                                             std::int32_t& modelEdge) {
    KoDbObjectId symbolId;
    const Vorn::ErrorStatus status = readViewRep(
        viewRepId, Fault::getDetailSymbolModelEdgeType,
        [&](const KoDbViewRep& viewRep) { return found(viewRep.viewSymbolId(), symbolId); });
    if (status != Vorn::eOk)
        return status;
    KoDbObjectPointer<KoDbDetailSymbol> symbol(symbolId, KoDbOpenMode::kForRead);
    // Any failure to open the symbol as a detail symbol is reported as eInvalidId, the same status
    // as for a view with no symbol, and modelEdge is left alone.
    if (symbol.openStatus() != Vorn::eOk)
        return Vorn::eInvalidId;
    modelEdge = symbol->modelEdgeType();
    return Vorn::eOk;
}

// The style comes first and the view second, as in the label and symbol setters below, while
// setShowHatch and setViewIdentifier take the view first. Both ids have the same type, so swapped
// arguments would still compile.
Vorn::ErrorStatus
KoDbAssocViewRepActionBodyUtil::setViewStyleToViewRep(const KoDbObjectId& styleId,
                                                      const KoDbObjectId& viewRepId) {
    return writeViewRep(viewRepId,
                        [&](KoDbViewRep& viewRep) { return viewRep.setViewStyleId(styleId); });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::setShowHatch(const KoDbObjectId& viewRepId,
                                                               bool show, bool) {
    return writeViewRep(viewRepId,
                        [&](KoDbViewRep& viewRep) { return viewRep.setShowHatch(show); });
}

Vorn::ErrorStatus KoDbAssocViewRepActionBodyUtil::setViewIdentifier(const KoDbObjectId& viewRepId,
                                                                    const KoString& identifier) {
    // validateViewIdentifier is not called on this path, so a caller that wants its rule applied
    // has to run it beforehand.
    return writeViewRep(
        viewRepId, [&](KoDbViewRep& viewRep) { return viewRep.setViewIdentifier(identifier); });
}

Vorn::ErrorStatus
KoDbAssocViewRepActionBodyUtil::setViewLabelToViewRep(const KoDbObjectId& labelId,
                                                      const KoDbObjectId& viewRepId) {
    // The label's id is handed to the view without opening the label here.
    return writeViewRep(viewRepId,
                        [&](KoDbViewRep& viewRep) { return viewRep.setViewLabelId(labelId); });
}

Vorn::ErrorStatus
KoDbAssocViewRepActionBodyUtil::setViewSymbolToViewRep(const KoDbObjectId& symbolId,
                                                       const KoDbObjectId& viewRepId) {
    return writeViewRep(viewRepId,
                        [&](KoDbViewRep& viewRep) { return viewRep.setViewSymbolId(symbolId); });
}

namespace kotest {
// The setting lasts until the next call, so a test that turns it on must turn it off again.
void setViewRepListingFails(bool fails) {
    listingFails = fails;
}
} // namespace kotest
