/*
 * Implements a view's stored settings as one State value that getters read straight and setters
 * replace through mOwner.modify. Setters that have a rule to keep test their arguments first and
 * answer eRefused before modify is entered, so a refused call leaves the state as it was. Links to
 * other objects are held as bare handles and turned back into ids against the owner's database
 * when asked for. The static operations open a view rep by id and then run the matching member on
 * its implementation object. Filing goes through a single field list shared by reader and writer.
 */
#include "velmirobj/KoDbImpViewRep.h"

#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbFieldIo.h"
#include "velmirobj/testing.h"

#include <cmath>

namespace {

// Opens the view rep for read and hands its implementation object to the callable. The callable
// has to copy out what it needs, since the pointer that holds the view rep open ends with this
// function. On a null id or a failed open it is not run, so the caller's output variable keeps its
// old value.
template <class Read>
Vorn::ErrorStatus readViewRep(const KoDbObjectId& viewRepId, Read read) {
    if (viewRepId.isNull())
        return Vorn::eNullObject;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    read(*viewRep->impViewRep());
    return Vorn::eOk;
}

// Same path as readViewRep, but open for write, and the callable returns a status of its own.
template <class Write>
Vorn::ErrorStatus writeViewRep(const KoDbObjectId& viewRepId, Write write) {
    if (viewRepId.isNull())
        return Vorn::eNullObject;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    // Passing the setter's status on lets a caller tell a refused value from a successful change,
    // even though the open itself worked.
    return write(*viewRep->impViewRep());
}

} // namespace

// mState is declared before the managers, so it already has its defaults when the sketch manager
// is handed *this. The owner is held by reference and must outlive this object.
KoDbImpViewRep::KoDbImpViewRep(KoDbViewRep& owner)
    : mOwner(owner), mSketchManager(*this), mBodyManager(owner) {}

// One list serves both directions: Self is const State when writing and State when reading. Fields
// are passed without a name or tag, so their order alone says which value is which. Moving,
// inserting or dropping a line here makes data already written read back into the wrong fields.
template <class Self, class Io>
void KoDbImpViewRep::fields(Self& s, Io& io) {
    io(s.viewType);
    io(s.orientType);
    io(s.styleType);
    io(s.inheritStyle);
    io(s.shaded);
    io(s.eye);
    io(s.target);
    io(s.up);
    io(s.center);
    io(s.rotation);
    io(s.scale);
    io(s.scaleId);
    io(s.inheritScale);
    io(s.label);
    io(s.labelVisible);
    io(s.dpiResolutionType);
    io(s.projectionType);
    io(s.layout);
    io(s.sourceType);
    io(s.source);
    io(s.selSet);
    io(s.serverView);
    io(s.serverSheet);
    io(s.parent);
    io(s.children);
    io(s.dirtyBeforeLastSave);
    io(s.unresolved);
    io(s.cutDefinition);
    io(s.inSketchMode);
    io(s.excludedCutBodies);
    io(s.sketchBlock);
    io(s.sketchBlockReference);
    io(s.sketches);
}

// The template's body is in this source file, so other sources can link only to the instantiations
// made here. A new kind of filer needs its own line.
template void KoDbImpViewRep::fields(const State&, KoDbFieldWriter&);
template void KoDbImpViewRep::fields(State&, KoDbFieldReader&);

// Checks the ranges that the setters for view type, orientation, source type and scale also keep,
// so a value they accept passes here too. A change to one range has to be made in both places. The
// isfinite test turns away NaN and infinity; a scale of 0.0 fails on the last comparison.
bool KoDbImpViewRep::isValid(const State& s) {
    return s.viewType >= KoDbViewRep::kBaseView && s.viewType <= KoDbViewRep::kProjectedView &&
           s.orientType >= 0 && s.orientType <= KoDbViewRep::kLastOrient &&
           s.sourceType >= KoDbViewRep::kFile && s.sourceType <= KoDbViewRep::kModelSpace &&
           std::isfinite(s.scale) && s.scale > 0.0;
}

// A handle means something only together with a database. While the owner is in none, even a
// stored link reads as null.
KoDbObjectId KoDbImpViewRep::id(KoDbHandle handle) const {
    return handle.isNull() || mOwner.database() == nullptr
               ? KoDbObjectId::kNull
               : KoDbObjectId(mOwner.database(), handle);
}

// Only the handle is stored, so an id from another database is refused: its number would later be
// looked up in the owner's database and could name an unrelated object. A null id skips that test,
// which lets a caller clear the link.
Vorn::ErrorStatus KoDbImpViewRep::changeHandle(KoDbHandle& field, const KoDbObjectId& value) {
    if (!value.isNull() && value.database() != mOwner.database())
        return Vorn::eRefused;
    return change(field, value.handle());
}

Vorn::ErrorStatus KoDbImpViewRep::setViewType(KoDbViewRep::ViewType type) {
    if (type < KoDbViewRep::kBaseView || type > KoDbViewRep::kProjectedView)
        return Vorn::eRefused;
    return change(mState.viewType, type);
}

Vorn::ErrorStatus KoDbImpViewRep::setViewOrientType(KoDbViewRep::ViewOrientType type) {
    if (type < 0 || type > KoDbViewRep::kLastOrient)
        return Vorn::eRefused;
    return change(mState.orientType, type);
}

Vorn::ErrorStatus KoDbImpViewRep::setViewStyleType(KoDbViewRep::ViewStyleType type) {
    return change(mState.styleType, type);
}

Vorn::ErrorStatus KoDbImpViewRep::setInheritViewStyle(bool inherit) {
    return change(mState.inheritStyle, inherit);
}

Vorn::ErrorStatus KoDbImpViewRep::setIsShaded(bool shaded) {
    return change(mState.shaded, shaded);
}

KoDbViewRepCamera KoDbImpViewRep::camera() const {
    return KoDbViewRepCamera(mState.eye, mState.target, mState.up);
}

// With eye equal to target there is no viewing direction, and a zero up vector gives no
// orientation, so both are refused.
Vorn::ErrorStatus KoDbImpViewRep::setCamera(const KoGePoint3d& eye, const KoGePoint3d& target,
                                            const KoGeVector3d& up) {
    if (eye == target || up.isZeroLength())
        return Vorn::eRefused;
    // The three parts change inside one modify call, so the camera is not recorded with a new eye
    // and an old target.
    return mOwner.modify([&] {
        mState.eye = eye;
        mState.target = target;
        mState.up = up;
    });
}

// Changes no state and so does not pass through modify; that is why it tests for write access
// itself.
Vorn::ErrorStatus KoDbImpViewRep::updateSketchConstraintGroups() {
    if (!mOwner.isWriteEnabled())
        return Vorn::eRefused;
    kotest::recordViewLibraryCall("updateSketchConstraintGroups", mOwner.objectId());
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbImpViewRep::setCenter(const KoGePoint3d& center) {
    return change(mState.center, center);
}

// The angle is stored as given, without folding it into one turn: 7.0 reads back as 7.0, and a
// negative angle stays negative.
Vorn::ErrorStatus KoDbImpViewRep::setRotationAngle(double angle) {
    if (!std::isfinite(angle))
        return Vorn::eRefused;
    return change(mState.rotation, angle);
}

double KoDbImpViewRep::scale(bool) const {
    return mState.scale;
}

KoDbObjectId KoDbImpViewRep::scaleId(bool) const {
    return id(mState.scaleId);
}

// The number and the named scale are set together but not compared, so the caller has to pass a
// pair that agrees. For example, 0.5 with a null scaleId is accepted and stores 0.5, while 0.0,
// -1.0 or NaN is refused whatever the id.
Vorn::ErrorStatus KoDbImpViewRep::setScale(const KoDbObjectId& scaleId, double scale) {
    if (!std::isfinite(scale) || !(scale > 0.0) ||
        (!scaleId.isNull() && scaleId.database() != mOwner.database()))
        return Vorn::eRefused;
    return mOwner.modify([&] {
        mState.scale = scale;
        mState.scaleId = scaleId.handle();
    });
}

Vorn::ErrorStatus KoDbImpViewRep::setInheritScale(bool inherit) {
    return change(mState.inheritScale, inherit);
}

Vorn::ErrorStatus KoDbImpViewRep::setLabel(const KoString& label) {
    return change(mState.label, label);
}

Vorn::ErrorStatus KoDbImpViewRep::setLabelVisibility(bool visible) {
    return change(mState.labelVisible, visible);
}

Vorn::ErrorStatus KoDbImpViewRep::setDpiResolutionType(std::int32_t type) {
    return change(mState.dpiResolutionType, type);
}

Vorn::ErrorStatus KoDbImpViewRep::setProjectionType(std::int32_t type) {
    return change(mState.projectionType, type);
}

// Sets the type alone. The source handle keeps its value, so a caller switching the kind of source
// also calls setSourceId.
Vorn::ErrorStatus KoDbImpViewRep::setSourceType(KoDbViewRep::SourceType type) {
    if (type < KoDbViewRep::kFile || type > KoDbViewRep::kModelSpace)
        return Vorn::eRefused;
    return change(mState.sourceType, type);
}

Vorn::ErrorStatus KoDbImpViewRep::setSourceId(const KoDbObjectId& sourceId) {
    return changeHandle(mState.source, sourceId);
}

Vorn::ErrorStatus KoDbImpViewRep::setSelSetObjId(const KoDbObjectId& selSetId) {
    return changeHandle(mState.selSet, selSetId);
}

Vorn::ErrorStatus KoDbImpViewRep::setBriskenDrawingViewId(std::uint64_t viewId) {
    return change(mState.serverView, viewId);
}

Vorn::ErrorStatus KoDbImpViewRep::setBriskenSheetId(std::uint32_t sheetId) {
    return change(mState.serverSheet, sheetId);
}

Vorn::ErrorStatus KoDbImpViewRep::setDirtyBeforeLastSave(bool dirty) {
    return change(mState.dirtyBeforeLastSave, dirty);
}

// The given set replaces the stored one whole. To add a single path, start from a copy of
// getExcludedCutBodies().
Vorn::ErrorStatus KoDbImpViewRep::setExcludedCutBodies(const KoDbOccurrencePathSet& paths) {
    return change(mState.excludedCutBodies, paths);
}

Vorn::ErrorStatus KoDbImpViewRep::setUnresolved(bool unresolved) {
    return change(mState.unresolved, unresolved);
}

// The output is assigned only after a successful open, so check the status before using it.
Vorn::ErrorStatus KoDbImpViewRep::viewType(const KoDbObjectId& viewRepId,
                                           KoDbViewRep::ViewType& type) {
    return readViewRep(viewRepId, [&](const KoDbImpViewRep& view) { type = view.viewType(); });
}

Vorn::ErrorStatus KoDbImpViewRep::inheritScale(const KoDbObjectId& viewRepId, bool& inherit) {
    return readViewRep(viewRepId,
                       [&](const KoDbImpViewRep& view) { inherit = view.inheritScale(); });
}

// Can fail in two places, at the open or in the member setter, and the caller gets whichever
// status came up.
Vorn::ErrorStatus KoDbImpViewRep::setInheritScale(const KoDbObjectId& viewRepId, bool inherit) {
    return writeViewRep(viewRepId,
                        [&](KoDbImpViewRep& view) { return view.setInheritScale(inherit); });
}

Vorn::ErrorStatus KoDbImpViewRep::isDirtyBeforeLastSave(const KoDbObjectId& viewRepId,
                                                        bool& dirty) {
    return readViewRep(viewRepId,
                       [&](const KoDbImpViewRep& view) { dirty = view.isDirtyBeforeLastSave(); });
}

Vorn::ErrorStatus KoDbImpViewRep::setDirtyBeforeLastSave(const KoDbObjectId& viewRepId,
                                                         bool dirty) {
    return writeViewRep(viewRepId,
                        [&](KoDbImpViewRep& view) { return view.setDirtyBeforeLastSave(dirty); });
}
