/*
 * Turns hidden-line bytes into drawing objects. createViewRep makes a view rep and what it owns
 * through Build; updateViewRep finds an existing one by the key in the data. Both decode and scale
 * the block before they open a BuildTransaction, and both end in Geometry::draw, which replaces
 * curves, body holders, border and viewport. A step's error status travels up to the entry point,
 * where leaving without a commit aborts the transaction.
 */
#include "velmirobj/KoDbViewRepHelper.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbViewport.h"
#include "kopal/KoPal.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewEdge.h"
#include "velmirobj/KoDbViewRepBriskenSource.h"
#include "velmirobj/KoDbViewRepDetailDefinition.h"
#include "velmirobj/KoDbViewRepExtents.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepProjectedHolder.h"
#include "velmirobj/KoDbViewRepSectionDefinition.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/testing.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Closes instead of deleting, because the database owns an object once it has been added.
// unique_ptr does not call this for a null pointer, so an empty holder is harmless.
struct Closer {
    void operator()(KoDbObject* object) const { object->close(); }
};
// An object this build opened or made, closed when the holder ends.
template <class T>
using Opened = std::unique_ptr<T, Closer>;

// A new object of the database, owned by owner and open for write.
template <class T>
Vorn::ErrorStatus addObject(KoDbDatabase& database, T* object, const KoDbObjectId& owner,
                            Opened<T>& opened) {
    KoDbObjectId id;
    // The function takes over the raw pointer whatever happens: when the database refuses it,
    // nobody else owns it and it is deleted here.
    if (database.addKoDbObject(id, object) != Vorn::eOk) {
        delete object;
        return Vorn::eRefused;
    }
    // Held before the owner is set, so that the object is still closed when setOwnerId fails.
    opened.reset(object);
    return object->setOwnerId(owner);
}

// A new entity of the block, open for write.
template <class T>
Vorn::ErrorStatus appendEntity(KoDbBlockTableRecord& block, T* entity, Opened<T>& opened) {
    KoDbObjectId id;
    // Same ownership rule as addObject: a refused entity is deleted here, an accepted one is
    // closed by the holder.
    if (block.appendKoDbEntity(id, entity) != Vorn::eOk) {
        delete entity;
        return Vorn::eRefused;
    }
    opened.reset(entity);
    return Vorn::eOk;
}

// The pointer starts as null, so a failed open that does not set it leaves the holder empty.
// Callers must test the status before they use the holder.
template <class T>
Vorn::ErrorStatus openForWrite(const KoDbObjectId& id, Opened<T>& opened) {
    T* object = nullptr;
    const Vorn::ErrorStatus status = kodbOpenObject(object, id, KoDbOpenMode::kForWrite);
    opened.reset(object);
    return status;
}

// One host transaction around a build: aborted, taking back all the build
// did, unless committed. The build's objects must be closed before it ends.
class BuildTransaction {
public:
    explicit BuildTransaction(KoDbDatabase& database) : mManager(*database.transactionManager()) {
        mManager.startTransaction(L"Corvane.ViewRep");
    }
    ~BuildTransaction() {
        // Reached on the early returns and failures of a build; they need no clean-up code of
        // their own.
        if (!mDone)
            mManager.abortTransaction();
    }
    BuildTransaction(const BuildTransaction&) = delete;
    BuildTransaction& operator=(const BuildTransaction&) = delete;

    Vorn::ErrorStatus commit() {
        // Set before the end is tried, so the destructor does not abort after endTransaction has
        // been called, even if that reports an error.
        mDone = true;
        return mManager.endTransaction();
    }

private:
    KoDbTransactionManager& mManager;
    bool mDone = false;
};

// The block read, its curves in the drawing's units.
Vorn::ErrorStatus readBlock(const KoDbViewRepHiddenLineData& data, KoDbDatabase* database,
                            KoHiddenLineBlock& block) {
    if (KoHiddenLineBlock::fromBytes(data.data(), data.size(), block) != KoKernel::Status::kOk)
        return Vorn::eRefused;
    // The curves are scaled in place, once, right after decoding; everything later works in
    // drawing units. With a factor of 10, a segment 3 long becomes 30 long.
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(database);
    for (KoProjectedCurve& curve : block.curves)
        curve.curve->scaleBy(factor);
    return Vorn::eOk;
}

// Gives the block that holds the layout's entities. A layout that opens but names no block counts
// as an invalid id, so callers never go on with a null block id after eOk.
Vorn::ErrorStatus paperSpaceOf(const KoDbObjectId& layoutId, KoDbObjectId& blockId) {
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return layout.openStatus();
    blockId = layout->getBlockTableRecordId();
    return blockId.isNull() ? Vorn::eInvalidId : Vorn::eOk;
}

// Null ids pass, because a view may have no parent, scale or selection set. A null layout passes
// too and is met later, when paperSpaceOf tries to open it.
bool sameDrawing(KoDbDatabase* database, std::initializer_list<KoDbObjectId> ids) {
    for (const KoDbObjectId& id : ids)
        if (!id.isNull() && id.database() != database)
            return false;
    return true;
}

KoDbXYZ xyz(const KoGePoint3d& p) {
    return {p.x, p.y, p.z};
}

} // namespace

// The drawing work shared by creation and update: the view's curves into its
// block, its border and viewport sized to them around its centre, and a
// holder for each body it shows. The view rep is open for write.
class KoDbViewRepHelper::Geometry {
public:
    static Vorn::ErrorStatus draw(KoDbViewRep& viewRep, KoHiddenLineBlock& block);

private:
    static Vorn::ErrorStatus replaceEdges(const KoDbObjectId& blockId, KoHiddenLineBlock& block);
    static Vorn::ErrorStatus place(const KoDbViewRep& viewRep, const KoDbViewRepExtents& extents);
    static Vorn::ErrorStatus takeBodies(KoDbViewRep& viewRep, const KoHiddenLineBlock& block);
};

// Callers hold the view rep open for write and run this inside a transaction, since a failure half
// way leaves some objects already changed. The block is used up and cannot be drawn a second time.
Vorn::ErrorStatus KoDbViewRepHelper::Geometry::draw(KoDbViewRep& viewRep,
                                                    KoHiddenLineBlock& block) {
    // Measured first, because replaceEdges moves the curves out of the block.
    KoDbViewRepExtents extents;
    for (const KoProjectedCurve& curve : block.curves)
        extents.add(*curve.curve);
    // Also before replaceEdges, since it reads the body ids from the same curves. The new body
    // list therefore exists before the old edges go.
    Vorn::ErrorStatus status = takeBodies(viewRep, block);
    if (status == Vorn::eOk)
        status = replaceEdges(viewRep.viewBlockId(), block);
    return status == Vorn::eOk ? place(viewRep, extents) : status;
}

Vorn::ErrorStatus KoDbViewRepHelper::Geometry::replaceEdges(const KoDbObjectId& blockId,
                                                            KoHiddenLineBlock& block) {
    Opened<KoDbBlockTableRecord> record;
    if (const Vorn::ErrorStatus status = openForWrite(blockId, record); status != Vorn::eOk)
        return status;
    // Erases whatever entities the block holds, not just view edges, so anything else put into a
    // view's block is lost at the next update. An entity that does not open is passed over without
    // failing the redraw.
    for (const KoDbObjectId& old : record->entityIds()) {
        Opened<KoDbEntity> edge;
        if (openForWrite(old, edge) == Vorn::eOk)
            edge->erase();
    }
    // The curve's content moves into the new edge. The edge is closed at the end of its turn, so
    // the new edges are not all open at once.
    for (KoProjectedCurve& curve : block.curves) {
        Opened<KoDbViewEdge> edge;
        if (const Vorn::ErrorStatus status =
                appendEntity(*record, new KoDbViewEdge(std::move(curve)), edge);
            status != Vorn::eOk)
            return status;
    }
    return Vorn::eOk;
}

// The border keeps the view's centre on the layout; the viewport looks at the
// middle of the curves in the block, one paper unit per block unit, and the
// block reference moves that middle onto the centre.
Vorn::ErrorStatus KoDbViewRepHelper::Geometry::place(const KoDbViewRep& viewRep,
                                                     const KoDbViewRepExtents& extents) {
    // Curves spanning (10,20) to (50,40) with the centre at (100,100) give half (20,10) and middle
    // (30,30). The border then runs from (80,90) to (120,110), the reference moves by (70,70), and
    // the viewport is 40 by 20 looking at (30,30). Without curves, half is zero and the border
    // shrinks to the centre point.
    const KoDbImpViewRep& imp = *viewRep.impViewRep();
    const KoGePoint3d& centre = imp.center();
    const KoGeVector3d half = extents.size() * 0.5;
    const KoGePoint3d middle = extents.middle();
    Opened<KoDbViewBorder> border;
    Opened<KoDbViewport> viewport;
    Opened<KoDbBlockReference> reference;
    Vorn::ErrorStatus status = openForWrite(viewRep.viewBorderId(), border);
    if (status == Vorn::eOk)
        status = border->setCorners(centre - half, centre + half);
    // A view rep without a block reference is accepted; border and viewport are still placed.
    if (status == Vorn::eOk && !viewRep.viewBlockReference().isNull()) {
        status = openForWrite(viewRep.viewBlockReference(), reference);
        if (status == Vorn::eOk)
            status = reference->setBlockTransform(KoGeMatrix3d::translation(centre - middle));
    }
    if (status == Vorn::eOk)
        status = openForWrite(viewRep.viewportId(), viewport);
    if (status != Vorn::eOk)
        return status;
    // Points from the target towards the eye. When the two coincide there is no direction to give,
    // and the viewport keeps the one it has.
    const KoGeVector3d direction = imp.camera().eye() - imp.camera().target();
    // The braced list calls the setters in order before the loop looks at a result, so a failing
    // setter does not stop those after it; the first error in list order is returned.
    for (Vorn::ErrorStatus set :
         {viewport->setCenterPoint(xyz(centre)), viewport->setWidth(2.0 * half.x),
          viewport->setHeight(2.0 * half.y), viewport->setViewCenter({middle.x, middle.y}),
          direction.isZeroLength()
              ? Vorn::eOk
              : viewport->setViewDirection({direction.x, direction.y, direction.z})})
        if (set != Vorn::eOk)
            return set;
    return Vorn::eOk;
}

// The bodies in the order they first appear; a body keeps its holder across
// updates, a body no longer shown loses it.
Vorn::ErrorStatus KoDbViewRepHelper::Geometry::takeBodies(KoDbViewRep& viewRep,
                                                          const KoHiddenLineBlock& block) {
    KoDbImpViewRep& imp = *viewRep.impViewRep();
    std::vector<KoDbBodyInstanceRep> bodies;
    std::vector<KoDbViewRepBodyManager::Holder> holders;
    // Several curves usually share a body, so a body is taken at its first curve and skipped after
    // that: curves of bodies A, B, A give the list A, B. Both vectors grow together, so entry i of
    // one belongs to entry i of the other.
    for (const KoProjectedCurve& curve : block.curves) {
        bool known = false;
        for (const KoDbBodyInstanceRep& body : bodies)
            known = known || body.id() == curve.bodyId;
        if (known)
            continue;
        bodies.emplace_back(curve.bodyId);
        // Looks in the holder list of the previous drawing, which is still in place because the
        // new one is not stored until the end.
        KoDbObjectId holderId = imp.bodyManager()->projectedHolderId(curve.bodyId);
        // A body shown for the first time gets a holder owned by the view rep. Its handle can be
        // recorded because addObject has put it into the database.
        if (holderId.isNull()) {
            Opened<KoDbViewRepProjectedHolder> holder;
            Vorn::ErrorStatus status = addObject(
                *viewRep.database(), new KoDbViewRepProjectedHolder, viewRep.objectId(), holder);
            if (status == Vorn::eOk)
                status = holder->setBodyId(curve.bodyId);
            if (status != Vorn::eOk)
                return status;
            holderId = holder->objectId();
        }
        holders.push_back({curve.bodyId, holderId.handle()});
    }
    // Compares the old list with the new one, so it must run before modify replaces the old. If A
    // and B had holders and the curves now show B and C, B keeps its holder, C has a new one and
    // A's is erased.
    for (const KoDbViewRepBodyManager::Holder& old : imp.mBodyManager.mState.holders) {
        bool kept = false;
        for (const KoDbViewRepBodyManager::Holder& now : holders)
            kept = kept || now.holder == old.holder;
        Opened<KoDbObject> gone;
        // The test of kept comes first, so holders that stay are not opened at all.
        if (!kept && openForWrite(KoDbObjectId(viewRep.database(), old.holder), gone) == Vorn::eOk)
            gone->erase();
    }
    // Bodies and holders are swapped in within one change, so that the two lists do not get out of
    // step.
    return viewRep.modify([&] {
        imp.mLogical.mBodies = std::move(bodies);
        imp.mBodyManager.mState.holders = std::move(holders);
    });
}

// Makes the view rep and everything it owns; the caller's transaction takes
// it all back when this fails.
class KoDbViewRepHelper::Build {
public:
    // Keeps references to the info and the block, so both must outlive the build. The info's
    // database must not be null; createViewRep checks that beforehand.
    Build(const KoDbViewRepInfo& info, KoHiddenLineBlock& block)
        : mInfo(info), mBlock(block), mDatabase(*info.database()) {}

    Vorn::ErrorStatus run(const KoDbObjectId& paperSpaceId, KoDbObjectId& made);

private:
    static KoDbImpViewRep::State stateOf(const KoDbViewRepInfo& info);
    Vorn::ErrorStatus addViewRep();
    Vorn::ErrorStatus addLayoutEntities(const KoDbObjectId& paperSpaceId);
    Vorn::ErrorStatus addOwnedObjects();
    Vorn::ErrorStatus linkToParent();

    const KoDbViewRepInfo& mInfo;
    KoHiddenLineBlock& mBlock;
    KoDbDatabase& mDatabase;
    // Filled by addViewRep and open for write until the build object ends; the later steps rely on
    // it for the owner id and for recording what they made.
    Opened<KoDbViewRep> mViewRep;
};

// The implementation's state as the info describes the view.
KoDbImpViewRep::State KoDbViewRepHelper::Build::stateOf(const KoDbViewRepInfo& info) {
    // Links to other objects are stored as handles, which do not say what drawing they belong to.
    // That is why createViewRep first runs the ids through sameDrawing: a foreign handle could
    // name an unrelated object here.
    KoDbImpViewRep::State s;
    s.viewType = info.viewType();
    s.orientType = info.viewOrientType();
    s.styleType = info.viewStyleType();
    s.inheritStyle = info.inheritStyle();
    s.shaded = info.isShaded();
    s.eye = info.eye();
    s.target = info.target();
    s.up = info.upVector();
    s.center = info.center();
    s.scale = info.scale();
    s.scaleId = info.scaleId().handle();
    s.inheritScale = info.inheritScale();
    s.label = info.label();
    s.labelVisible = info.labelVisibility();
    s.dpiResolutionType = info.dpiResolutionType();
    s.projectionType = info.projectionType();
    s.layout = info.layoutId().handle();
    s.sourceType = info.sourceType();
    s.selSet = info.selSetId().handle();
    s.serverSheet = info.sheetId();
    s.parent = info.parentViewRepId().handle();
    return s;
}

// The order matters. The view rep comes first because it owns the others, the block, border and
// viewport must exist before draw fills and places them, and the parent is changed last. The id is
// given out only when every step succeeded.
Vorn::ErrorStatus KoDbViewRepHelper::Build::run(const KoDbObjectId& paperSpaceId,
                                                KoDbObjectId& made) {
    Vorn::ErrorStatus status = addViewRep();
    if (status == Vorn::eOk)
        status = addLayoutEntities(paperSpaceId);
    if (status == Vorn::eOk)
        status = addOwnedObjects();
    if (status == Vorn::eOk)
        status = Geometry::draw(*mViewRep, mBlock);
    if (status == Vorn::eOk)
        status = linkToParent();
    if (status == Vorn::eOk)
        made = mViewRep->objectId();
    return status;
}

Vorn::ErrorStatus KoDbViewRepHelper::Build::addViewRep() {
    if (const Vorn::ErrorStatus status =
            addObject(mDatabase, new KoDbViewRep, mInfo.layoutId(), mViewRep);
        status != Vorn::eOk)
        return status;
    KoDbImpViewRep& imp = *mViewRep->impViewRep();
    // The info does not supply serverView, so it is filled in separately. This has to follow
    // addObject, since the object has its handle only once the database has taken it.
    KoDbImpViewRep::State state = stateOf(mInfo);
    // In cloud-model mode the view is known to the computation by its handle.
    state.serverView = koIsMerrowDoc() ? mViewRep->handle().value() : mBlock.viewKey;
    KoDbViewRep::State own;
    own.viewStyle = mInfo.viewStyleId().handle();
    own.showHatch = mInfo.isShowHatch();
    own.identifier = mInfo.labelIdentifier();
    // Alignment needs something to align to, so the request is dropped for a view without a
    // parent.
    own.aligned = mInfo.alignToBase() && !mInfo.parentViewRepId().isNull();
    return mViewRep->modify([&] {
        imp.mState = std::move(state);
        mViewRep->mState = std::move(own);
    });
}

// Viewport and border become entities of the paper space, while the view's block and its reference
// are added as objects owned by the view rep. The paper space stays open for write until the end
// of the method.
Vorn::ErrorStatus KoDbViewRepHelper::Build::addLayoutEntities(const KoDbObjectId& paperSpaceId) {
    Opened<KoDbBlockTableRecord> paperSpace;
    Opened<KoDbBlockTableRecord> viewBlock;
    Opened<KoDbViewport> viewport;
    Opened<KoDbViewBorder> border;
    Opened<KoDbBlockReference> reference;
    Vorn::ErrorStatus status = openForWrite(paperSpaceId, paperSpace);
    if (status == Vorn::eOk)
        status = appendEntity(*paperSpace, new KoDbViewport, viewport);
    if (status == Vorn::eOk)
        status = appendEntity(*paperSpace, new KoDbViewBorder, border);
    // Needs the viewport to be in the database already, because the border stores its id.
    if (status == Vorn::eOk)
        status = border->setLinks(mViewRep->objectId(), viewport->objectId());
    if (status == Vorn::eOk)
        status = addObject(mDatabase, new KoDbBlockTableRecord, mViewRep->objectId(), viewBlock);
    if (status != Vorn::eOk)
        return status;
    // Handle 0x2A gives *VIEW_2A. The name is distinct within the drawing because the handle is.
    // Six characters, up to 16 hex digits and the terminator make 23, within the 32 available.
    wchar_t name[32];
    std::swprintf(name, 32, L"*VIEW_%llX",
                  static_cast<unsigned long long>(mViewRep->handle().value()));
    if (status = viewBlock->setName(name); status != Vorn::eOk)
        return status;
    if (status = addObject(mDatabase, new KoDbBlockReference, mViewRep->objectId(), reference);
        status == Vorn::eOk)
        status = reference->setBlockTableRecord(viewBlock->objectId());
    if (status != Vorn::eOk)
        return status;
    // Recorded once the four objects exist, and before run calls draw, which finds them through
    // the view rep.
    return mViewRep->modify([&] {
        mViewRep->mState.viewport = viewport->handle();
        mViewRep->mState.border = border->handle();
        mViewRep->mState.block = viewBlock->handle();
        mViewRep->mState.blockReference = reference->handle();
    });
}

Vorn::ErrorStatus KoDbViewRepHelper::Build::addOwnedObjects() {
    KoDbImpViewRep& imp = *mViewRep->impViewRep();
    const KoDbObjectId owner = mViewRep->objectId();
    Vorn::ErrorStatus status = Vorn::eOk;
    // A view of a model file gets a source object of its own, holding the file name and flags, so
    // two such views do not share one.
    if (mInfo.sourceType() == KoDbViewRep::kFile) {
        Opened<KoDbViewRepBriskenSource> source;
        status = addObject(mDatabase, new KoDbViewRepBriskenSource, owner, source);
        if (status == Vorn::eOk)
            status = source->set(KoString(mInfo.fullFileName()), mInfo.briskenSourceFlags());
        if (status == Vorn::eOk)
            status = imp.setSourceId(source->objectId());
    } else {
        // Views of the model space share the drawing's one source; views of
        // a Merrow design, the drawing's source of that design.
        KoDbObjectId sourceId;
        // Failing to get a shared source does not fail the build: status stays eOk and setSourceId
        // is not called.
        if (KoDbViewRepSourceMgrUtil::createViewRepSource(mInfo, sourceId) == Vorn::eOk)
            status = imp.setSourceId(sourceId);
    }
    if (status == Vorn::eOk && mInfo.viewType() == KoDbViewRep::kSectionView) {
        Opened<KoDbViewRepSectionDefinition> cut;
        // The section's settings come from two places: the two switches from the info's own
        // accessors, depth, participation and constraint from its view data.
        const kobk::ViewData& data = *mInfo.viewData();
        status = addObject(mDatabase, new KoDbViewRepSectionDefinition, owner, cut);
        if (status == Vorn::eOk)
            status =
                cut->set({mInfo.sectionMethodAligned(), mInfo.sectionFullDepth(), data.sectionDepth,
                          data.sectionParticipation, data.sectionConstraint});
        // Section and detail views use the same cutDefinition slot. They cannot collide, since a
        // view has one type and so enters at most one of the two branches.
        if (status == Vorn::eOk)
            status = imp.changeHandle(imp.mState.cutDefinition, cut->objectId());
    }
    if (status == Vorn::eOk && mInfo.viewType() == KoDbViewRep::kDetailView) {
        Opened<KoDbViewRepDetailDefinition> cut;
        status = addObject(mDatabase, new KoDbViewRepDetailDefinition, owner, cut);
        if (status == Vorn::eOk)
            status = cut->set({mInfo.displayFullBoundary(), mInfo.displayConnectLine()});
        if (status == Vorn::eOk)
            status = imp.changeHandle(imp.mState.cutDefinition, cut->objectId());
    }
    return status;
}

Vorn::ErrorStatus KoDbViewRepHelper::Build::linkToParent() {
    const KoDbObjectId parentId = mInfo.parentViewRepId();
    // A view without a parent is a normal case and leaves nothing to link.
    if (parentId.isNull())
        return Vorn::eOk;
    Opened<KoDbViewRep> parent;
    if (const Vorn::ErrorStatus status = openForWrite(parentId, parent); status != Vorn::eOk)
        return status;
    KoDbImpViewRep& parentImp = *parent->impViewRep();
    // The child already names its parent through stateOf; this adds the other direction. The list
    // is copied, extended and passed to change as a new value, leaving the member untouched until
    // then.
    std::vector<KoDbHandle> children = parentImp.mState.children;
    children.push_back(mViewRep->handle());
    return parentImp.change(parentImp.mState.children, children);
}

Vorn::ErrorStatus KoDbViewRepHelper::createViewRep(KoDbViewRepInfo& info, KoDbObjectId& viewRepId) {
    // Cleared before the first check, so the caller sees a null id on every failure.
    viewRepId = KoDbObjectId::kNull;
    if (kotest::hasViewRepFault(kotest::ViewRepFault::createViewRep))
        return Vorn::eGeneralFailure;
    const KoDbViewRepHiddenLineData* data = info.viewRepHiddenLineData();
    if (data == nullptr)
        return Vorn::eNullObject;
    KoDbDatabase* database = info.database();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    // Rejects zero, negative, infinite and NaN scales. The ids are checked here too, before any of
    // them is reduced to a handle.
    if (!std::isfinite(info.scale()) || !(info.scale() > 0.0) ||
        !sameDrawing(database, {info.layoutId(), info.parentViewRepId(), info.scaleId(),
                                info.selSetId(), info.viewStyleId()}))
        return Vorn::eRefused;
    // Decoding and the paper-space lookup come before the transaction, so bad data or a bad layout
    // is turned away without one being started.
    KoHiddenLineBlock block;
    if (const Vorn::ErrorStatus status = readBlock(*data, database, block); status != Vorn::eOk)
        return status;
    KoDbObjectId paperSpaceId;
    if (const Vorn::ErrorStatus status = paperSpaceOf(info.layoutId(), paperSpaceId);
        status != Vorn::eOk)
        return status;
    BuildTransaction transaction(*database);
    KoDbObjectId made;
    // The build is a temporary that ends with this statement. That closes the view rep before the
    // commit below, or before the abort when a step failed.
    Vorn::ErrorStatus status = Build(info, block).run(paperSpaceId, made);
    if (status == Vorn::eOk)
        status = transaction.commit();
    // The id is published after a successful commit; before that it could name an object that is
    // about to be taken back.
    if (status == Vorn::eOk) {
        viewRepId = made;
        info.setViewRepId(made);
    }
    return status;
}

namespace {

// The layout's view rep that the key names.
KoDbObjectId findByKey(const KoDbObjectId& layoutId, std::uint64_t key) {
    // Null stands for a layout that could not be read as well as for a key that was not found, so
    // updateViewRep answers eInvalidId to both.
    KoDbObjectId paperSpaceId;
    KoDbObjectIdArray viewReps;
    if (paperSpaceOf(layoutId, paperSpaceId) != Vorn::eOk ||
        KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(paperSpaceId, viewReps) != Vorn::eOk)
        return KoDbObjectId::kNull;
    const bool byHandle = koIsMerrowDoc();
    for (const KoDbObjectId& id : viewReps) {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        // A desktop view rep that does not open counts as key 0, which the test below never
        // accepts.
        const std::uint64_t viewKey =
            byHandle ? id.handle().value()
                     : (viewRep.openStatus() == Vorn::eOk ? viewRep->briskenDrawingViewId() : 0);
        // Key 0 names no view, so it must not match view reps whose own key is 0. Otherwise the
        // first match wins.
        if (key != 0 && viewKey == key)
            return id;
    }
    return KoDbObjectId::kNull;
}

} // namespace

Vorn::ErrorStatus KoDbViewRepHelper::updateViewRep(const KoDbViewRepHiddenLineData& data,
                                                   const KoDbObjectId& layoutId) {
    if (kotest::hasViewRepFault(kotest::ViewRepFault::updateViewRep))
        return Vorn::eGeneralFailure;
    KoDbDatabase* database = layoutId.database();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    // The block has to be decoded before the lookup, because the key of the view rep is inside it.
    KoHiddenLineBlock block;
    if (const Vorn::ErrorStatus status = readBlock(data, database, block); status != Vorn::eOk)
        return status;
    const KoDbObjectId viewRepId = findByKey(layoutId, block.viewKey);
    if (viewRepId.isNull())
        return Vorn::eInvalidId;
    BuildTransaction transaction(*database);
    Vorn::ErrorStatus status = Vorn::eOk;
    {
        // The inner scope closes the view rep before the transaction is committed or aborted.
        Opened<KoDbViewRep> viewRep;
        status = openForWrite(viewRepId, viewRep);
        if (status == Vorn::eOk)
            status = Geometry::draw(*viewRep, block);
    }
    return status == Vorn::eOk ? transaction.commit() : status;
}

// Gives tests a way to the private link; the class names this function as a friend for that.
Vorn::ErrorStatus kotest::linkViewReps(const KoDbObjectId& child, const KoDbObjectId& parent) {
    return KoDbViewRepHelper::link(child, parent);
}

// Writes both directions of the relation, the child's parent and then the parent's list of
// children, as stateOf and linkToParent do for a new view.
Vorn::ErrorStatus KoDbViewRepHelper::link(const KoDbObjectId& child, const KoDbObjectId& parent) {
    {
        // The scope closes the child before the parent is opened, so the two are not open for
        // write together.
        Opened<KoDbViewRep> viewRep;
        if (const Vorn::ErrorStatus status = openForWrite(child, viewRep); status != Vorn::eOk)
            return status;
        KoDbImpViewRep& imp = *viewRep->impViewRep();
        if (const Vorn::ErrorStatus status = imp.changeHandle(imp.mState.parent, parent);
            status != Vorn::eOk)
            return status;
    }
    Opened<KoDbViewRep> viewRep;
    if (const Vorn::ErrorStatus status = openForWrite(parent, viewRep); status != Vorn::eOk)
        return status;
    KoDbImpViewRep& imp = *viewRep->impViewRep();
    std::vector<KoDbHandle> children = imp.mState.children;
    children.push_back(child.handle());
    return imp.change(imp.mState.children, children);
}
