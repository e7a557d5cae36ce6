#include "ServerDocument.h"

#include <set>

ServerView* ServerDocument::findView(std::uint64_t view) {
    auto found = views.find(view);
    return found == views.end() ? nullptr : &found->second;
}

std::vector<std::uint64_t> ServerDocument::viewsOf(std::uint32_t sheet) const {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, view] : views)
        if (view.sheet == sheet)
            ids.push_back(id);
    return ids;
}

std::vector<std::uint64_t> ServerDocument::withDescendants(std::uint64_t view) const {
    std::vector<std::uint64_t> ids{view};
    // Each view once, even should a parent chain ever run in a circle.
    std::set<std::uint64_t> seen{view};
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (const auto& [id, other] : views)
            if (other.parent == ids[i] && seen.insert(id).second)
                ids.push_back(id);
    return ids;
}
