// The objects a view rep owns beside its entities: cut definitions, its
// model-file source, a model-space selection and its bodies' holders.

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoRxClass.h"
#include "velmirobj/KoDbViewRepBriskenSource.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepDetailDefinition.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepProjectedHolder.h"
#include "velmirobj/KoDbViewRepSectionDefinition.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepSectionDefinition, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepDetailDefinition, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepBriskenSource, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepModelSpaceViewSelSet, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepProjectedHolder, L"KoDbObject")

namespace {
// The names given here repeat those of the classes defined above, so renaming a class means
// changing both places.
const KoDbDwgFile::FiledClass kSection(L"KoDbViewRepSectionDefinition",
                                       kodbCreateFiled<KoDbViewRepSectionDefinition>);
const KoDbDwgFile::FiledClass kDetail(L"KoDbViewRepDetailDefinition",
                                      kodbCreateFiled<KoDbViewRepDetailDefinition>);
const KoDbDwgFile::FiledClass kSource(L"KoDbViewRepBriskenSource",
                                      kodbCreateFiled<KoDbViewRepBriskenSource>);
const KoDbDwgFile::FiledClass kSelSet(L"KoDbViewRepModelSpaceViewSelSet",
                                      kodbCreateFiled<KoDbViewRepModelSpaceViewSelSet>);
const KoDbDwgFile::FiledClass kHolder(L"KoDbViewRepProjectedHolder",
                                      kodbCreateFiled<KoDbViewRepProjectedHolder>);
} // namespace

Vorn::ErrorStatus
KoDbViewRepSectionDefinition::set(const KoDbViewRepSectionDefinitionState& values) {
    // Tested before anything changes, so a refused set keeps its old values. A depth of 0 passes,
    // while -1 or NaN is refused even when fullDepth is set.
    if (!values.isValid())
        return Vorn::eRefused;
    return change([&](KoDbViewRepSectionDefinitionState& s) { s = values; });
}

Vorn::ErrorStatus KoDbViewRepDetailDefinition::set(const KoDbViewRepDetailDefinitionState& values) {
    return change([&](KoDbViewRepDetailDefinitionState& s) { s = values; });
}

Vorn::ErrorStatus KoDbViewRepBriskenSource::set(const KoString& path, std::uint32_t flags) {
    // Path and flags are replaced together, so a caller changing one must pass the current value
    // of the other.
    return change([&](KoDbViewRepBriskenSourceState& s) {
        s.path = path;
        s.flags = flags;
    });
}

// Replaces the whole selection. Order and duplicates are kept as given, and an empty list leaves a
// set that selects nothing.
Vorn::ErrorStatus KoDbViewRepModelSpaceViewSelSet::setSelectedObjIds(const KoDbObjectIdArray& ids) {
    // The handles are gathered apart from the state, so a foreign id late in the list changes
    // nothing: if the third of three ids is refused, the two handles already gathered are dropped
    // and the old selection stays.
    std::vector<KoDbHandle> handles;
    for (const KoDbObjectId& id : ids) {
        // A handle identifies an object only within its own drawing. Stored without this test, an
        // id from elsewhere could later lead to an unrelated object here.
        if (id.database() != database())
            return Vorn::eRefused;
        handles.push_back(id.handle());
    }
    return change(
        [&](KoDbViewRepModelSpaceViewSelSetState& s) { s.selected = std::move(handles); });
}

void KoDbViewRepModelSpaceViewSelSet::getSelectedObjIdsForView(const KoDbObjectId& viewRepId,
                                                               bool& partial,
                                                               KoDbObjectIdArray& objectIds) {
    // Both results are reset first, so the early returns below need no cleanup and nothing the
    // caller had in them survives.
    partial = false;
    objectIds.removeAll();
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return;
    // A view that shows the whole model space has no set to open, so a failure here is an ordinary
    // answer and is not reported.
    KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> set(viewRep->impViewRep()->selSetObjId(),
                                                           KoDbOpenMode::kForRead);
    if (set.openStatus() != Vorn::eOk)
        return;
    // Set even when the selection turns out empty, so callers must test partial and not the length
    // of the list.
    partial = true;
    objectIds = set->selectedObjIds();
}

Vorn::ErrorStatus KoDbViewRepProjectedHolder::setHasProvisionalPersSubentIds(bool provisional) {
    return change([&](KoDbViewRepProjectedHolderState& s) { s.provisionalIds = provisional; });
}

// Replaces only the body id; the provisional flag keeps its value and has to be set separately.
Vorn::ErrorStatus KoDbViewRepProjectedHolder::setBodyId(std::uint64_t body) {
    return change([&](KoDbViewRepProjectedHolderState& s) { s.body = body; });
}
