/*
 * Splits a drawing view between two holders of data: questions about source, type, layout and
 * camera go straight to the implementation object, while layout handles and action-body values sit
 * in mState. Handles are stored without their database and become object ids through id() when
 * asked. The setters of mState go through modify, those for object references by way of setHandle.
 * Filing covers both holders in one fixed order that reading must repeat exactly.
 */
#include "velmirobj/KoDbViewRep.h"

#include "kodb/KoDbDwgFile.h"
#include "kout/KoRxClass.h"
#include "velmirobj/KoDbFieldIo.h"
#include "velmirobj/KoDbImpViewRep.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewRep, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbViewRep",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbViewRep); });
} // namespace

KoDbViewRep::KoDbViewRep() : mImp(std::make_unique<KoDbImpViewRep>(*this)) {}
// Defaulted here because the header only declares KoDbImpViewRep, and unique_ptr needs the
// complete type to delete it.
KoDbViewRep::~KoDbViewRep() = default;

std::uint64_t KoDbViewRep::briskenDrawingViewId() const {
    return mImp->briskenDrawingViewId();
}

Vorn::ErrorStatus KoDbViewRep::setBriskenDrawingViewId(std::uint64_t viewId) {
    return mImp->setBriskenDrawingViewId(viewId);
}

std::uint32_t KoDbViewRep::bdrSheetId() const {
    return mImp->briskenSheetId();
}

KoDbViewRep::SourceType KoDbViewRep::sourceType() const {
    return mImp->sourceType();
}

KoDbViewRep::ViewType KoDbViewRep::viewType() const {
    return mImp->viewType();
}

KoDbObjectId KoDbViewRep::layoutId() const {
    return mImp->layoutId();
}

Vorn::ErrorStatus KoDbViewRep::camera(KoGePoint3d& eye, KoGePoint3d& target,
                                      KoGeVector3d& up) const {
    const KoDbViewRepCamera camera = mImp->camera();
    eye = camera.eye();
    target = camera.target();
    up = camera.upVector();
    return Vorn::eOk;
}

KoRxSketchManager* KoDbViewRep::getSketchManager() {
    return mImp->getSketchManager();
}

const KoRxSketchManager* KoDbViewRep::getSketchManager() const {
    return mImp->getSketchManager();
}

// A view rep outside a database answers null even for a handle it holds; the handle itself stays
// in mState.
KoDbObjectId KoDbViewRep::id(KoDbHandle handle) const {
    return handle.isNull() || database() == nullptr ? KoDbObjectId::kNull
                                                    : KoDbObjectId(database(), handle);
}

Vorn::ErrorStatus KoDbViewRep::setHandle(KoDbHandle& field, const KoDbObjectId& value) {
    // Only the handle survives the assignment, so an id of another drawing would later resolve
    // here to whatever object has the same number: handle 2A there would read as 2A of this
    // drawing.
    if (!value.isNull() && value.database() != database())
        return Vorn::eRefused;
    return modify([&] { field = value.handle(); });
}

Vorn::ErrorStatus KoDbViewRep::setViewStyleId(const KoDbObjectId& styleId) {
    return setHandle(mState.viewStyle, styleId);
}

Vorn::ErrorStatus KoDbViewRep::setShowHatch(bool show) {
    return modify([&] { mState.showHatch = show; });
}

Vorn::ErrorStatus KoDbViewRep::setViewIdentifier(const KoString& identifier) {
    return modify([&] { mState.identifier = identifier; });
}

Vorn::ErrorStatus KoDbViewRep::setViewLabelId(const KoDbObjectId& labelId) {
    return setHandle(mState.label, labelId);
}

Vorn::ErrorStatus KoDbViewRep::setViewSymbolId(const KoDbObjectId& symbolId) {
    return setHandle(mState.symbol, symbolId);
}

Vorn::ErrorStatus KoDbViewRep::setAligned(bool aligned) {
    return modify([&] { mState.aligned = aligned; });
}

// One list serves writing, with a const State, and reading, with a mutable one, so both keep the
// same order. Moving or inserting a field changes how files already written are read.
template <class Self, class Io>
void KoDbViewRep::fields(Self& s, Io& io) {
    io(s.viewport);
    io(s.border);
    io(s.block);
    io(s.viewStyle);
    io(s.showHatch);
    io(s.identifier);
    io(s.label);
    io(s.symbol);
    io(s.aligned);
    io(s.blockReference);
}

// The view rep's own fields, then its implementation's, its logical
// structure's and its body manager's.
void KoDbViewRep::dwgOutFields(KoDbDwgFiler& filer) const {
    KoDbFieldWriter io(filer);
    const KoDbImpViewRep& imp = *mImp;
    fields(mState, io);
    KoDbImpViewRep::fields(imp.mState, io);
    imp.mLogical.write(io);
    imp.mBodyManager.write(io);
}

// Read whole and checked before anything of the view rep changes.
Vorn::ErrorStatus KoDbViewRep::dwgInFields(KoDbDwgFiler& filer) {
    KoDbFieldReader io(filer);
    State state;
    fields(state, io);
    KoDbImpViewRep::State imp;
    KoDbImpViewRep::fields(imp, io);
    std::vector<KoDbBodyInstanceRep> bodies = mImp->mLogical.read(io);
    KoDbViewRepBodyManager::State bodyManager = mImp->mBodyManager.read(io);
    // The reader is asked once, after the last field; up to here only locals have been filled.
    if (!io.ok() || !KoDbImpViewRep::isValid(imp))
        return Vorn::eOpenFailed;
    // mOriginalAlignment is not part of State and keeps its value.
    mState = std::move(state);
    mImp->mState = std::move(imp);
    mImp->mLogical.mBodies = std::move(bodies);
    mImp->mBodyManager.mState = std::move(bodyManager);
    return Vorn::eOk;
}
