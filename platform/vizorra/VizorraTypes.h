#pragma once
// The names the view-computation library gives its keys, body paths and
// maps. A key is the 64-bit handle of the view's view rep (0 for a view that
// is not created yet). Text the library takes or gives is UTF-16.

#include "koge/KoGeMatrix3d.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace VZR {

using Key = std::uint64_t;
using WStr = std::u16string;
// One body occurrence of the cloud model; ordered element by element, so a
// path that is a prefix of another comes first.
using OccPath = std::vector<std::uint64_t>;
using OccPathSet = std::set<OccPath>;
// True: the body is cut; false: it is excluded from the cut.
using CutBodyMap = std::map<OccPath, bool>;
// Per occurrence, the body files written for it with their transforms; an
// empty name stands for the uncut body.
using BodyOverrideMap = std::map<OccPath, std::map<std::string, KoGeMatrix3d>>;

} // namespace VZR
