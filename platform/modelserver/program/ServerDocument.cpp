#include "ServerDocument.h"

#include <algorithm>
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
        if (const auto found = views.find(ids[i]); found != views.end())
            for (std::uint64_t child : found->second.children)
                if (seen.insert(child).second)
                    ids.push_back(child);
    return ids;
}

namespace {

void forgetChild(std::map<std::uint64_t, ServerView>& views, std::uint64_t parent,
                 std::uint64_t child) {
    if (const auto found = views.find(parent); found != views.end())
        std::erase(found->second.children, child);
}

} // namespace

ServerView& ServerDocument::insertView(ServerView view) {
    view.children.clear();
    if (view.parent != 0)
        if (ServerView* parent = findView(view.parent)) {
            auto& children = parent->children;
            children.insert(std::upper_bound(children.begin(), children.end(), view.id), view.id);
        }
    const std::uint64_t id = view.id;
    return views.insert_or_assign(id, std::move(view)).first->second;
}

void ServerDocument::eraseView(std::uint64_t view) {
    const auto found = views.find(view);
    if (found == views.end())
        return;
    for (std::uint64_t child : found->second.children)
        if (ServerView* orphan = findView(child))
            orphan->parent = 0;
    forgetChild(views, found->second.parent, view);
    views.erase(found);
}

void ServerDocument::eraseViewsOf(std::uint32_t sheet) {
    for (auto it = views.begin(); it != views.end();) {
        if (it->second.sheet != sheet) {
            ++it;
            continue;
        }
        forgetChild(views, it->second.parent, it->first);
        it = views.erase(it);
    }
}

void ServerDocument::indexChildren() {
    for (auto& [id, view] : views)
        view.children.clear();
    for (const auto& [id, view] : views)
        if (view.parent != 0)
            if (ServerView* parent = findView(view.parent))
                parent->children.push_back(id);
}
