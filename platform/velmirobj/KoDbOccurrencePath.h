#pragma once
// One body occurrence of a cloud model, as the numbers of the nodes from the
// model's root down to the body. Ordered element by element: a path that is
// a prefix of another comes first.

#include <cstdint>
#include <set>
#include <vector>

using KoDbOccurrencePath = std::vector<std::uint64_t>;
using KoDbOccurrencePathSet = std::set<KoDbOccurrencePath>;
