/*
 * Keeps process-wide logs of library calls and object lifetimes, and builds the argument texts
 * stored in them. The library writes through the record functions; the kotest functions read
 * copies back, or set a library's held maps directly through VizorraAccess. One mutex guards the
 * logs, the construction count and the list of live objects. It does not guard the held maps in
 * general: library methods and the kotest setters use those without it.
 */
#include "vizorra/VizorraRecords.h"

#include "vizorra/testing.h"
#include "win/Utf16.h"

#include <algorithm>
#include <mutex>

namespace VZR {

namespace {

// Library objects may be made on any thread (the first use of the module's
// manager), so the process-wide records are locked.
struct Records {
    std::mutex lock;
    std::vector<kotest::VizorraCall> calls;
    std::vector<std::string> lifecycle;
    int constructions = 0;
    // Not owned. Each pointer stays usable because the library's destructor removes it through
    // died. The newest object is last.
    std::vector<Vizorra*> live;
};

Records& records() {
    // Built on first use, which C++ makes thread-safe, so even an object created during static
    // initialisation can log.
    static Records instance;
    return instance;
}

} // namespace

namespace record {

void call(const char* operation, std::string arguments) {
    Records& all = records();
    std::lock_guard guard(all.lock);
    all.calls.push_back({operation, std::move(arguments)});
}

void lifecycle(const char* event) {
    Records& all = records();
    std::lock_guard guard(all.lock);
    all.lifecycle.emplace_back(event);
}

void born(Vizorra* library) {
    Records& all = records();
    std::lock_guard guard(all.lock);
    // Counts every object made and is not lowered by died, so it can exceed the number of live
    // objects.
    ++all.constructions;
    all.live.push_back(library);
}

void died(Vizorra* library) {
    Records& all = records();
    std::lock_guard guard(all.lock);
    // Searches by pointer, since objects need not be destroyed in reverse order of creation.
    std::erase(all.live, library);
}

std::string text(Key key) {
    return std::to_string(key);
}

std::string text(std::int32_t value) {
    return std::to_string(value);
}

std::string text(std::uint32_t value) {
    return std::to_string(value);
}

std::string text(double value) {
    return kotest::realText(value);
}

std::string text(bool value) {
    return value ? "true" : "false";
}

std::string text(const OccPath& path) {
    return kotest::numbersText(path);
}

std::string text(const OccPathSet& paths) {
    std::string joined = "[";
    for (const OccPath& path : paths) {
        // The opening bracket is already there, so a length above 1 means an element was written
        // and a comma is due. Paths {1,2} and {3} give [[1,2],[3]]; an empty set gives [].
        if (joined.size() > 1)
            joined += ',';
        joined += text(path);
    }
    return joined + "]";
}

std::string text(const CutBodyMap& bodies) {
    std::string joined = "{";
    for (const auto& [path, cut] : bodies) {
        if (joined.size() > 1)
            joined += ',';
        joined += text(path);
        joined += ':';
        joined += text(cut);
    }
    return joined + "}";
}

std::string text(const std::string& value) {
    return kotest::quotedText(value);
}

std::string text(const WStr& value) {
    return text(win::toUtf8(win::fromUtf16(value)));
}

std::string text(const WStr* value) {
    // The word for a null pointer has no quotes, so it differs from a real path spelled "none".
    return value ? text(*value) : "none";
}

std::string text(const KoGePoint3d& point) {
    return kotest::pointText(point.x, point.y, point.z);
}

std::string text(const KoGeVector3d& vector) {
    return kotest::pointText(vector.x, vector.y, vector.z);
}

} // namespace record

} // namespace VZR

namespace kotest {

// The friend through which test control reaches the private maps. Its clear assigns fresh contents
// and keeps the Views object itself, so references to that object stay valid.
struct VizorraAccess {
    static VZR::Vizorra::Views& views(VZR::Vizorra& library) { return *library.mViews; }
    static const VZR::Vizorra::Views& views(const VZR::Vizorra& library) { return *library.mViews; }
    static void clear(VZR::Vizorra& library) { *library.mViews = VZR::Vizorra::Views(); }
};

std::vector<VizorraCall> vizorraCalls() {
    VZR::Records& all = VZR::records();
    std::lock_guard guard(all.lock);
    // The copy is made before the guard unlocks, so the caller gets a consistent snapshot.
    return all.calls;
}

std::vector<std::string> vizorraLifecycle() {
    VZR::Records& all = VZR::records();
    std::lock_guard guard(all.lock);
    return all.lifecycle;
}

int vizorraConstructions() {
    VZR::Records& all = VZR::records();
    std::lock_guard guard(all.lock);
    return all.constructions;
}

VZR::Vizorra* liveVizorra() {
    VZR::Records& all = VZR::records();
    std::lock_guard guard(all.lock);
    // The lock ends with this call, so the caller must make sure the object outlives its use of
    // the pointer.
    return all.live.empty() ? nullptr : all.live.back();
}

void addVizorraView(VZR::Vizorra& library, VZR::Key key, VZR::Key parentKey,
                    const kobk::ViewData& data) {
    // Replaces any view already held under the key and adds nothing to the call log. The parent
    // key is stored without checking that it is held.
    VizorraAccess::views(library).views[key] = {parentKey, data};
}

void setVizorraCutBodies(VZR::Vizorra& library, VZR::Key key, const VZR::CutBodyMap& bodies) {
    VizorraAccess::views(library).cutBodies[key] = bodies;
}

void setVizorraSourceId(VZR::Vizorra& library, VZR::Key key, const VZR::WStr& sourceId) {
    VizorraAccess::views(library).sourceIds[key] = sourceId;
}

void setVizorraBodyOverrides(VZR::Vizorra& library, VZR::Key key,
                             const VZR::BodyOverrideMap& overrides) {
    VizorraAccess::views(library).overrides[key] = overrides;
}

bool vizorraParentKey(const VZR::Vizorra& library, VZR::Key key, VZR::Key& parentKey) {
    const auto& views = VizorraAccess::views(library).views;
    const auto found = views.find(key);
    if (found == views.end())
        return false;
    parentKey = found->second.parent;
    return true;
}

void resetVizorra() {
    VZR::Records& all = VZR::records();
    // Held through the loop so that no library can finish died, and lose its maps, while being
    // cleared. The mutex is not recursive, so nothing called here may use the record functions.
    // The live list itself is kept.
    std::lock_guard guard(all.lock);
    all.calls.clear();
    all.lifecycle.clear();
    all.constructions = 0;
    for (VZR::Vizorra* library : all.live)
        VizorraAccess::clear(*library);
}

} // namespace kotest
