/*
 * Builds the table of calls as closures that each boil one operation down to a single answer: true
 * when it answered true or left a mark on an output. The outputs are mostly locals made afresh
 * inside the closure with a known starting value, so a change shows by comparison and one call
 * cannot spoil the next. Database, description and view rep come from the caller's argument
 * struct, by reference; the key and the small tags and counts are fixed numbers. Nothing runs
 * while the table is built, so a test can pick entries by name or by the in-process mark before
 * calling them.
 */
#include "ViewCompute/ViewComputeOperations.h"

#include "koge/KoGeLineSeg3d.h"
#include "kout/KoArray.h"

// The closures keep a reference to the struct, not a copy. A change that one call makes to the
// shared description is therefore still there for the calls after it, and a struct that dies
// before the table leaves them dangling.
std::vector<ViewComputeOperation> viewComputeOperations(ViewComputeArguments& a) {
    using Impl = IKoDvViewComputeImpl;
    // The buffer holds plain bytes, not a constructed context, so the pointer serves just to form
    // the reference the call takes. Reading a member through it would be undefined behaviour.
    auto* context = reinterpret_cast<KoCvBaseProjectedViewRequestContext*>(a.contextStorage);
    const std::uint64_t key = 0x2a;
    return {
        {"createBaseView", false,
         [&a](Impl& impl) {
             KoDbObjectId id;
             // The test on the output runs only when the call answered false; a true answer
             // already decides the result.
             return impl.createBaseView(a.info, id) || !id.isNull();
         }},
        {"createProjectedViews", false,
         [context](Impl& impl) {
             KoDbObjectIdArray ids;
             return impl.createProjectedViews(*context, ids) || !ids.isEmpty();
         }},
        {"createProjectedView", false,
         [&a](Impl& impl) {
             KoDbObjectId id;
             return impl.createProjectedView(a.info, id) || !id.isNull();
         }},
        {"createSectionView", false,
         [&a](Impl& impl) {
             // The array holds the address of this local, which lives until the closure returns.
             // Comparing length and address afterwards shows whether the call added, removed or
             // swapped a curve.
             KoGeLineSeg3d line({0, 0, 0}, {1, 0, 0});
             Impl::Curves curves;
             curves.append(&line);
             Impl::Tags vertexTags;
             vertexTags.append(1);
             Impl::Tags edgeTags;
             edgeTags.append(2);
             return impl.createSectionView(a.info, curves, vertexTags, edgeTags) ||
                    curves.length() != 1 || curves[0] != &line;
         }},
        {"createDetailView", false,
         [&a](Impl& impl) { return impl.createDetailView(a.info, Impl::Curves()); }},
        {"updateViews", false,
         [](Impl& impl) {
             std::uint32_t count = 0;
             return impl.updateViews(Impl::Nodes(), count) || count != 0;
         }},
        {"editView", false, [key](Impl& impl) { return impl.editView(key, kobk::ViewData()); }},
        {"updateViewTree", false,
         [](Impl& impl) {
             std::uint32_t count = 0;
             return impl.updateViewTree(1, 2, nullptr, count) || count != 0;
         }},
        {"loadModelSourceBodies", false,
         [&a](Impl& impl) {
             impl.loadModelSourceBodies(&a.database, KoString(L"manifest"));
             // An operation without a return value or an output has nothing to compare, so its
             // entry answers false whenever the call comes back.
             return false;
         }},
        {"getDrawingViewDataById", false,
         [key](Impl& impl) {
             kobk::ViewData data;
             return impl.getDrawingViewDataById(key, data) || !(data == kobk::ViewData());
         }},
        {"deleteView", false, [key](Impl& impl) { return impl.deleteView(key); }},
        {"updateSectionCutterProfile", false,
         [key](Impl& impl) {
             return impl.updateSectionCutterProfile(key, Impl::Curves(), Impl::Tags(),
                                                    Impl::Tags());
         }},
        {"updateDetailViewBoundary", false,
         [key](Impl& impl) {
             return impl.updateDetailViewBoundary(key, 2.0, {0, 0, 0}, {1, 1, 0});
         }},
        {"recomputeView", false, [&a](Impl& impl) { return impl.recomputeView(a.info); }},
        {"updateBodyNodeIds", false,
         [&a](Impl& impl) {
             // A list of one id, so the call gets something to walk over rather than an empty
             // array.
             KoDbObjectIdArray ids;
             ids.append(a.viewRepId);
             return impl.updateBodyNodeIds(ids);
         }},
        {"setViewDirty", false, [key](Impl& impl) { return impl.setViewDirty(key, true, false); }},
        {"isViewDirty", false, [key](Impl& impl) { return impl.isViewDirty(key); }},
        {"isBodyStateDirty", false, [key](Impl& impl) { return impl.isBodyStateDirty(key); }},
        {"isDerivedFromCutView", false,
         [key](Impl& impl) { return impl.isDerivedFromCutView(key); }},
        {"dumpViewBodyOverrides", true,
         [key](Impl& impl) { return impl.dumpViewBodyOverrides(key, KoString()); }},
        {"computeViewBodyOverrides", true,
         [key](Impl& impl) { return impl.computeViewBodyOverrides(key); }},
        {"setViewStandardSetting", false,
         [](Impl& impl) { return impl.setViewStandardSetting(3); }},
        {"getEdgeIds", false,
         [key](Impl& impl) {
             std::uint64_t value = 0;
             std::vector<std::int32_t> ids;
             return impl.getEdgeIds(key, 4, value, ids) || value != 0 || !ids.empty();
         }},
        {"getCurve", false,
         [&a, key](Impl& impl) {
             KoGeCurve3d* curve = nullptr;
             return impl.getCurve(&a.database, key, 4, curve) || curve != nullptr;
         }},
        {"initialViewRepInfo", false,
         [&a](Impl& impl) {
             // A description of its own instead of the shared one: its view rep id starts out
             // null, so an id filled in by the call stands out.
             KoDbViewRepInfo info;
             return impl.initialViewRepInfo(a.viewRepId, &info, nullptr) ||
                    !info.viewRepId().isNull();
         }},
        {"viewRotated", false, [&a](Impl& impl) { return impl.viewRotated(a.viewRepId); }},
        {"syncViewRotation", false,
         [&a](Impl& impl) { return impl.syncViewRotation(a.viewRepId); }},
        {"getBodyRevisionGuid", false,
         [key](Impl& impl) {
             GUID guid{};
             return impl.getBodyRevisionGuid(key, 7, guid) || !(guid == GUID{});
         }},
        {"getBodyOccurrencePath", false,
         [key](Impl& impl) {
             Impl::OccurrencePath path;
             return impl.getBodyOccurrencePath(key, 7, path, true) || !path.isEmpty();
         }},
        {"getBodyId", false,
         [key](Impl& impl) {
             Impl::OccurrencePath path;
             path.append(1);
             std::uint64_t id = 0;
             return impl.getBodyId(key, path, id) || id != 0;
         }},
        {"getCutBodyList", true,
         [&a](Impl& impl) {
             // The text starts non-empty so that clearing it counts as a change too; from an empty
             // start, a call that wiped the string would look like one that left it alone.
             KoString text(L"unchanged");
             return impl.getCutBodyList(a.viewRepId, text) || !(text == KoString(L"unchanged"));
         }},
        {"getCutBodiesJson", true,
         [key](Impl& impl) {
             KoString text(L"unchanged");
             return impl.getCutBodiesJson(key, text) || !(text == KoString(L"unchanged"));
         }},
        {"startTransaction", false,
         [](Impl& impl) {
             // Starting from 5 rather than 0 makes a written 0 visible: an id of 0 afterwards
             // gives 0 != 5, so true.
             std::uint32_t id = 5;
             impl.startTransaction(KoString(L"Move"), id);
             return id != 5;
         }},
        {"abortTransaction", false,
         [](Impl& impl) {
             impl.abortTransaction(5);
             return false;
         }},
        {"endTransaction", false,
         [](Impl& impl) {
             impl.endTransaction(5);
             return false;
         }},
        {"processUndoRedo", false,
         [&a](Impl& impl) {
             std::uint32_t id = 5;
             impl.processUndoRedo(&a.database, true, id);
             return id != 5;
         }},
        {"setExcludedCutBodies", true,
         [&a](Impl& impl) {
             // The shared description itself is handed over for writing, and the entry does not
             // look at it afterwards.
             impl.setExcludedCutBodies(&a.info);
             return false;
         }},
        {"updateInheritSectionsFromParent", false,
         [&a](Impl& impl) {
             impl.updateInheritSectionsFromParent(&a.info);
             return false;
         }},
        {"syncWithParentView", false,
         [&a](Impl& impl) {
             impl.syncWithParentView(&a.info);
             return false;
         }},
        {"updateCamera", false,
         [key](Impl& impl) {
             impl.updateCamera(key, {0, 0, 1}, {0, 0, 0}, {0, 1, 0});
             return false;
         }},
    };
}
