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
        for (const auto& [id, other] : views)
            if (other.parent == ids[i] && seen.insert(id).second)
                ids.push_back(id);
    return ids;
}

const kobk::IdList* ServerDocument::selectionOf(const ServerView& view) const {
    const std::wstring& name = view.data.designView;
    if (bodyFile.empty() || view.data.fullFileName != bodyFile || name.empty() ||
        name.size() > 20 || !std::all_of(name.begin(), name.end(), [](wchar_t c) {
            return c >= L'0' && c <= L'9';
        }))
        return nullptr;
    std::uint64_t handle = 0;
    for (const wchar_t c : name) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - L'0');
        if (handle > (UINT64_MAX - digit) / 10)
            return nullptr;
        handle = handle * 10 + digit;
    }
    const auto found = selectionSets.find(handle);
    return found == selectionSets.end() ? nullptr : &found->second;
}
