#pragma once
// Test control of the view-computation library: what it was asked, in order,
// with copies of the arguments taken at the call; how many library objects
// and contexts were made and destroyed, in order; and the views a
// computation would have left in a library object, set directly.

#include "requests/kobk/ViewData.h"
#include "vizorra/VizorraTypes.h"

#include <string>
#include <vector>

namespace VZR {
class Vizorra;
}

namespace kotest {

struct VizorraCall {
    std::string operation;
    // The arguments as text: keys and numbers in decimal, paths as
    // [[1,2],[3]], cut-body maps as {[1,2]:true}, text in quotes (UTF-8),
    // a missing path as none.
    std::string arguments;
};
std::vector<VizorraCall> vizorraCalls();

// "Vizorra+" and "Vizorra-" for a library object, "VizorraContext+" and
// "VizorraContext-" for a context, in the order they happened.
std::vector<std::string> vizorraLifecycle();
int vizorraConstructions();

// The library object made last that still exists; null when none does.
VZR::Vizorra* liveVizorra();

void addVizorraView(VZR::Vizorra& library, VZR::Key key, VZR::Key parentKey,
                    const kobk::ViewData& data);
void setVizorraCutBodies(VZR::Vizorra& library, VZR::Key key, const VZR::CutBodyMap& bodies);
void setVizorraSourceId(VZR::Vizorra& library, VZR::Key key, const VZR::WStr& sourceId);
void setVizorraBodyOverrides(VZR::Vizorra& library, VZR::Key key,
                             const VZR::BodyOverrideMap& overrides);
// The key's parent as held; false when the library holds no view for it.
bool vizorraParentKey(const VZR::Vizorra& library, VZR::Key key, VZR::Key& parentKey);

// Empties the call and lifecycle logs, the construction count and the views
// of every library object that exists.
void resetVizorra();

} // namespace kotest
