/*
 * Holds the state of drawing views in five maps that share the view key, and answers lookups,
 * edits, re-keying and deletion from them. Each operation logs its name and arguments before it
 * reads or changes a map, through record::call or through notComputed, which also supplies the
 * false answer. The views map decides whether a key is known. The other four maps are optional
 * extras, so a missing entry there usually means "none" and not an error. Re-keying and deletion
 * must go through all five maps to keep them in step.
 */
#include "vizorra/Vizorra.h"

#include "vizorra/VizorraRecords.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <cstdio>

namespace VZR {

namespace {

// The body-override file: a first line naming the format, then one line per
// body file: the occurrence path (numbers separated by ','), the name's
// length in bytes, ':' and the name, then the 16 entries of its transform
// row by row, separated by spaces.
std::string overrideFileText(Key key, const BodyOverrideMap& overrides) {
    // For key 7 the first line ends in "1 7". A body at path {1, 2} with the name "a.b" then
    // starts its line with "1,2 3:a.b", followed by the 16 numbers. Both maps are ordered, so
    // equal overrides give equal text.
    std::string text = "vizorra-body-overrides 1 " + std::to_string(key) + "\n";
    for (const auto& [path, files] : overrides) {
        for (const auto& [name, transform] : files) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                if (i)
                    text += ',';
                text += std::to_string(path[i]);
            }
            text += ' ';
            // The byte count comes before the name so that a name holding spaces or colons can
            // still be read back. The empty name of an uncut body is written as "0:".
            text += std::to_string(name.size());
            text += ':';
            text += name;
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    char number[32];
                    // Seventeen significant digits are enough to read the same double back. The
                    // longest result, with the leading space, sign, point, three-digit exponent
                    // and terminator, takes 26 bytes and fits the buffer.
                    std::snprintf(number, sizeof number, " %.17g", transform(row, column));
                    text += number;
                }
            }
            text += "\n";
        }
    }
    return text;
}

// Operations whose computation this build does not have: the call is
// recorded and answers false.
template <class... Args>
bool notComputed(const char* operation, const Args&... args) {
    // Only the values passed here reach the log, each through its record::text overload. Callers
    // pass container sizes cast to 32 bits, which picks the std::uint32_t overload.
    record::call(operation, record::arguments(args...));
    return false;
}

} // namespace

// The maps must exist before record::born lists the object, because resetVizorra reaches into the
// maps of every listed object.
Vizorra::Vizorra() : mViews(std::make_unique<Views>()) {
    record::lifecycle("Vizorra+");
    record::born(this);
}

Vizorra::~Vizorra() {
    // Leaves the live list while mViews still exists, since members are destroyed after this body.
    // The destructor is defined in this file because unique_ptr needs the complete Views type to
    // delete it.
    record::died(this);
    record::lifecycle("Vizorra-");
}

bool Vizorra::computeBaseView(VizorraContext& context) {
    return notComputed("computeBaseView", static_cast<std::uint32_t>(context.views.size()));
}

bool Vizorra::computeProjectedView(VizorraContext& context) {
    return notComputed("computeProjectedView", static_cast<std::uint32_t>(context.views.size()));
}

bool Vizorra::computeSectionView(VizorraContext& context) {
    return notComputed("computeSectionView", static_cast<std::uint32_t>(context.views.size()));
}

bool Vizorra::computeDetailView(VizorraContext& context) {
    return notComputed("computeDetailView", static_cast<std::uint32_t>(context.views.size()));
}

void Vizorra::updateView(VizorraContext& context) {
    // Logs how many keys are dirty, not which ones. The held views stay as they are.
    record::call("updateView",
                 record::arguments(static_cast<std::uint32_t>(context.dirtyViews().size())));
}

void Vizorra::loadModelSourceBodies(VizorraContext& context) {
    record::call("loadModelSourceBodies", record::arguments(context.modelSource.modelSourcePath()));
}

bool Vizorra::updateViewId(Key oldKey, Key newKey) {
    record::call("updateViewId", record::arguments(oldKey, newKey));
    Views& held = *mViews;
    // The views map alone decides. With views 4 and 5 held, 4 to 5 is refused, 4 to 9 is accepted,
    // 5 to 5 succeeds and 3 to 3 fails because 3 is unknown.
    if (!held.views.contains(oldKey) || (newKey != oldKey && held.views.contains(newKey)))
        return false;
    // Must return before the moves: with equal keys, move would assign the entry to itself and
    // then erase it.
    if (newKey == oldKey)
        return true;
    auto move = [&](auto& byKey) {
        // Inserting into a std::map leaves its iterators valid, so found can still be read after
        // byKey[newKey] has added an entry. A map with nothing under the old key is skipped, so no
        // empty entry appears under the new one.
        auto found = byKey.find(oldKey);
        if (found == byKey.end())
            return;
        byKey[newKey] = std::move(found->second);
        byKey.erase(oldKey);
    };
    move(held.views);
    move(held.cutBodies);
    move(held.excluded);
    move(held.sourceIds);
    move(held.overrides);
    // Children name their parent by key, so they must follow the change: after 4 becomes 9, a view
    // with parent 4 has parent 9.
    for (auto& [key, view] : held.views)
        if (view.parent == oldKey)
            view.parent = newKey;
    return true;
}

bool Vizorra::getDrawingViewDataById(Key key, kobk::ViewData& data) const {
    record::call("getDrawingViewDataById", record::arguments(key));
    // For an unknown key the caller's data is left untouched.
    const auto found = mViews->views.find(key);
    if (found == mViews->views.end())
        return false;
    data = found->second.data;
    return true;
}

bool Vizorra::editView(Key key, const kobk::ViewData& data) {
    record::call("editView", record::arguments(key));
    const auto found = mViews->views.find(key);
    if (found == mViews->views.end())
        return false;
    // Replaces the view's data only. Its parent, cut bodies, exclusions, source id and overrides
    // are kept.
    found->second.data = data;
    return true;
}

bool Vizorra::deleteView(Key key) {
    record::call("deleteView", record::arguments(key));
    Views& held = *mViews;
    // The erase doubles as the check for a known view, since it returns the number of entries
    // removed.
    if (held.views.erase(key) == 0)
        return false;
    // getCutBodyList and getViewSourceId search their own maps without asking the views map, so an
    // entry left here would still be reported after the deletion.
    held.cutBodies.erase(key);
    held.excluded.erase(key);
    held.sourceIds.erase(key);
    held.overrides.erase(key);
    return true;
}

bool Vizorra::updateSectionCutterProfile(Key key, const kobk::ViewSketchGeometries& geometries) {
    return notComputed("updateSectionCutterProfile", key,
                       static_cast<std::uint32_t>(geometries.curves.size()));
}

bool Vizorra::updateDetailViewBoundary(Key key, double fenceType, const KoGePoint3d& first,
                                       const KoGePoint3d& second) {
    return notComputed("updateDetailViewBoundary", key, fenceType, first, second);
}

bool Vizorra::isViewDirty(Key key) {
    return notComputed("isViewDirty", key);
}

bool Vizorra::isViewDirty(Key key, const kobk::ViewData&) {
    // A fixed text stands in the log for the view data, which tells this overload's entries from
    // those of the one that takes only a key.
    return notComputed("isViewDirty", key, std::string("view data"));
}

bool Vizorra::isViewDirty(Key key, bool dirty, bool second) {
    return notComputed("isViewDirty", key, dirty, second);
}

bool Vizorra::isBodyStateDirty(Key key) {
    return notComputed("isBodyStateDirty", key);
}

bool Vizorra::isDerivedFromCutView(Key key) {
    return notComputed("isDerivedFromCutView", key);
}

bool Vizorra::isViewSourceDataChanged(Key key) {
    return notComputed("isViewSourceDataChanged", key);
}

void Vizorra::dirtyBodyOverrides(Key key, VizorraContext&) {
    record::call("dirtyBodyOverrides", record::arguments(key));
}

bool Vizorra::computeViewBodyOverrides(Key key) {
    record::call("computeViewBodyOverrides", record::arguments(key));
    // Overrides are held ready to read, so the answer depends only on whether the view is held. A
    // view without overrides also gives true.
    return mViews->views.contains(key);
}

bool Vizorra::dumpViewBodyOverrides(Key key, const WStr* path, bool flag,
                                    BodyOverrideMap& overrides) {
    record::call("dumpViewBodyOverrides", record::arguments(key, path, flag));
    if (!mViews->views.contains(key))
        return false;
    const auto found = mViews->overrides.find(key);
    // Filled before any file work, so the caller has the overrides even when the write fails. A
    // known view with none gives an empty map, replacing what the caller passed in.
    overrides = found == mViews->overrides.end() ? BodyOverrideMap() : found->second;
    // A null path and an empty one both mean that no file is wanted.
    if (path == nullptr || path->empty())
        return true;
    // Replaces what the file held: the limit is the new text's size. A link
    // planted under the name is not followed.
    const std::string text = overrideFileText(key, overrides);
    // The file is written even when there are no overrides; it then holds just the first line.
    return win::appendToFileNoFollow(win::toUtf8(win::fromUtf16(*path)), text, text.size());
}

bool Vizorra::setViewStandardSetting(std::uint32_t setting) {
    return notComputed("setViewStandardSetting", setting);
}

bool Vizorra::viewRotated(Key key, double angle) {
    return notComputed("viewRotated", key, angle);
}

void Vizorra::updateCamera(Key key, const KoGePoint3d& eye, const KoGePoint3d& target,
                           const KoGeVector3d& up) {
    record::call("updateCamera", record::arguments(key, eye, target, up));
}

bool Vizorra::getEdgeIds(Key key, std::int32_t id, std::uint64_t&, std::vector<std::int32_t>&) {
    return notComputed("getEdgeIds", key, id);
}

bool Vizorra::getCurve(Key key, std::int32_t id, KoGeCurve3d*& curve) {
    // Cleared before the answer, so a caller that looks at the pointer after a false result does
    // not find an old one.
    curve = nullptr;
    return notComputed("getCurve", key, id);
}

bool Vizorra::addCurveConstraint(Key key, const SConstraintIds& ids, const kobk::DVO::EdgeInfo&) {
    // The log gets the two keys of ids, but neither its edge list nor the edge info.
    return notComputed("addCurveConstraint", key, ids.bodyKey, ids.constraintKey);
}

bool Vizorra::updateCurveConstraint(Key key, const SConstraintIds& ids) {
    return notComputed("updateCurveConstraint", key, ids.bodyKey, ids.constraintKey);
}

bool Vizorra::removeCurveConstraints(Key key, std::uint64_t bodyKey) {
    return notComputed("removeCurveConstraints", key, bodyKey);
}

bool Vizorra::getBodyRevisionGuid(Key key, std::uint64_t bodyKey, GUID&) {
    return notComputed("getBodyRevisionGuid", key, bodyKey);
}

bool Vizorra::getBodyOccurrencePath(Key key, std::uint64_t bodyKey, OccPath&, bool flag) {
    return notComputed("getBodyOccurrencePath", key, bodyKey, flag);
}

bool Vizorra::getBodyId(Key key, const OccPath& path, std::uint64_t&) {
    return notComputed("getBodyId", key, path);
}

bool Vizorra::updateBodyNodeIds(const std::map<OccPath, std::uint64_t>& nodeIds,
                                const WStr& sourcePath, const std::vector<Key>& keys) {
    // The map and the key list are logged by size, the source path in full.
    return notComputed("updateBodyNodeIds", static_cast<std::uint32_t>(nodeIds.size()), sourcePath,
                       static_cast<std::uint32_t>(keys.size()));
}

bool Vizorra::getCutBodyList(Key key, CutBodyMap& bodies, WStr& sourceId) const {
    record::call("getCutBodyList", record::arguments(key));
    // The cut-body map is asked directly, without checking the views map. On false both outputs
    // keep their old values, unlike in getExcludedCutBodies.
    const auto found = mViews->cutBodies.find(key);
    if (found == mViews->cutBodies.end())
        return false;
    bodies = found->second;
    const auto id = mViews->sourceIds.find(key);
    sourceId = id == mViews->sourceIds.end() ? WStr() : id->second;
    return true;
}

bool Vizorra::getExcludedCutBodies(Key key, OccPathSet& paths, WStr& sourceId) const {
    record::call("getExcludedCutBodies", record::arguments(key));
    // Cleared first so that no path returns old contents. A known view with no exclusions still
    // gives true, with an empty set.
    paths.clear();
    sourceId.clear();
    if (!mViews->views.contains(key))
        return false;
    if (const auto found = mViews->excluded.find(key); found != mViews->excluded.end())
        paths = found->second;
    if (const auto id = mViews->sourceIds.find(key); id != mViews->sourceIds.end())
        sourceId = id->second;
    return true;
}

void Vizorra::setExcludedCutBodies(Key key, const OccPathSet& paths) {
    record::call("setExcludedCutBodies", record::arguments(key, paths));
    // Replaces the whole set and does not add to it. Passing an empty set therefore lifts all
    // exclusions.
    if (mViews->views.contains(key))
        mViews->excluded[key] = paths;
}

bool Vizorra::getViewSourceId(Key key, WStr& sourceId) const {
    record::call("getViewSourceId", record::arguments(key));
    const auto found = mViews->sourceIds.find(key);
    // A stored but empty id counts as no id. The output is written only on success.
    if (found == mViews->sourceIds.end() || found->second.empty())
        return false;
    sourceId = found->second;
    return true;
}

void Vizorra::updateInheritSectionsFromParent(Key key, bool inherit) {
    record::call("updateInheritSectionsFromParent", record::arguments(key, inherit));
}

void Vizorra::startTransaction(const std::string& name, std::uint32_t id) {
    // The transaction and undo calls leave the held maps as they are; the log keeps their ids in
    // call order.
    record::call("startTransaction", record::arguments(name, id));
}

void Vizorra::abortTransaction(std::uint32_t id) {
    record::call("abortTransaction", record::arguments(id));
}

void Vizorra::endTransaction(std::uint32_t id) {
    record::call("endTransaction", record::arguments(id));
}

void Vizorra::processUndoRedo(std::uint32_t id, bool undo) {
    record::call("processUndoRedo", record::arguments(id, undo));
}

} // namespace VZR
