#pragma once
// Inside the library: what a library object holds per view key, and the
// process-wide logs of its test control.

#include "kout/KoLogText.h"
#include "requests/kobk/ViewData.h"
#include "vizorra/Vizorra.h"
#include "vizorra/VizorraTypes.h"

#include <map>
#include <string>

namespace VZR {

struct HeldView {
    Key parent = 0;
    kobk::ViewData data;
};

struct Vizorra::Views {
    std::map<Key, HeldView> views;
    std::map<Key, CutBodyMap> cutBodies;
    std::map<Key, OccPathSet> excluded;
    std::map<Key, WStr> sourceIds;
    std::map<Key, BodyOverrideMap> overrides;
};

namespace record {
void call(const char* operation, std::string arguments);
void lifecycle(const char* event);
void born(Vizorra* library);
void died(Vizorra* library);

std::string text(Key key);
std::string text(std::int32_t value);
std::string text(std::uint32_t value);
std::string text(double value);
std::string text(bool value);
std::string text(const OccPath& path);
std::string text(const OccPathSet& paths);
std::string text(const CutBodyMap& bodies);
std::string text(const WStr& value);
std::string text(const WStr* value);
std::string text(const std::string& value);
std::string text(const KoGePoint3d& point);
std::string text(const KoGeVector3d& vector);

// The texts of the arguments, separated by ", ".
template <class... Args>
std::string arguments(const Args&... args) {
    return kotest::argumentsText({text(args)...});
}
} // namespace record

} // namespace VZR
