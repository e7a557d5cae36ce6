/*
 * Keeps a document's views and the links between parents and children in step, and records views
 * before they change so that a transaction can be taken back. findView and the methods that add or
 * erase views go through willChange, which copies the view into each open set of images that does
 * not hold it yet. beginImages opens such a set, endImages hands the innermost one to the caller,
 * and restore puts a set back. willChange has to run before the change, or the image would hold
 * the new state.
 */
#include "ServerDocument.h"

#include <algorithm>
#include <set>

ServerView* ServerDocument::findView(std::uint64_t view) {
    auto found = views.find(view);
    if (found == views.end())
        return nullptr;
    willChange(view);
    return &found->second;
}

void ServerDocument::willChange(std::uint64_t view) {
    if (mOpenImages.empty())
        return;
    const auto found = views.find(view);
    // Each open transaction keeps the view as it was when it first touched it.
    for (ServerViewImages& images : mOpenImages)
        if (!images.contains(view))
            images.emplace(view, found == views.end() ? std::nullopt
                                                      : std::optional<ServerView>(found->second));
}

void ServerDocument::beginImages() {
    mOpenImages.emplace_back();
}

ServerViewImages ServerDocument::endImages() {
    ServerViewImages images;
    // With no transaction open the caller gets an empty map, as back() on an empty vector is
    // undefined.
    if (!mOpenImages.empty()) {
        images = std::move(mOpenImages.back());
        mOpenImages.pop_back();
    }
    return images;
}

ServerViewImages ServerDocument::imagesNow(const ServerViewImages& of) const {
    ServerViewImages now;
    for (const auto& [id, image] : of) {
        const auto found = views.find(id);
        now.emplace(id,
                    found == views.end() ? std::nullopt : std::optional<ServerView>(found->second));
    }
    return now;
}

void ServerDocument::restore(const ServerDocumentFields& fields, const ServerViewImages& images) {
    static_cast<ServerDocumentFields&>(*this) = fields;
    for (const auto& [id, image] : images) {
        // Announced like other changes, so a transaction still open around this one keeps the view
        // as it was before the restore. An image holds the view's children too, so indexChildren
        // is not needed afterwards.
        willChange(id);
        if (image)
            views.insert_or_assign(id, *image);
        else
            views.erase(id);
    }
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
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // elements and leave iterators dangling.
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (const auto found = views.find(ids[i]); found != views.end())
            for (std::uint64_t child : found->second.children)
                if (seen.insert(child).second)
                    ids.push_back(child);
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
        // Tests for overflow before multiplying. After 1844674407370955161 a last digit of 5 gives
        // exactly UINT64_MAX and passes, while a 6 lowers the limit to 1844674407370955160 and is
        // refused.
        if (handle > (UINT64_MAX - digit) / 10)
            return nullptr;
        handle = handle * 10 + digit;
    }
    const auto found = selectionSets.find(handle);
    return found == selectionSets.end() ? nullptr : &found->second;
}

void ServerDocument::forgetChild(std::uint64_t parent, std::uint64_t child) {
    if (ServerView* found = findView(parent))
        std::erase(found->children, child);
}

ServerView& ServerDocument::insertView(ServerView view) {
    view.children.clear();
    willChange(view.id);
    if (view.parent != 0)
        if (ServerView* parent = findView(view.parent)) {
            auto& children = parent->children;
            children.insert(std::upper_bound(children.begin(), children.end(), view.id), view.id);
        }
    const std::uint64_t id = view.id;
    return views.insert_or_assign(id, std::move(view)).first->second;
}

void ServerDocument::eraseView(std::uint64_t view) {
    const ServerView* found = findView(view);
    if (!found)
        return;
    // The pointer stays valid through these lookups: willChange copies into the images and leaves
    // the map of views alone.
    for (std::uint64_t child : found->children)
        if (ServerView* orphan = findView(child))
            orphan->parent = 0;
    forgetChild(found->parent, view);
    views.erase(view);
}

void ServerDocument::eraseViewsOf(std::uint32_t sheet) {
    for (auto it = views.begin(); it != views.end();) {
        if (it->second.sheet != sheet) {
            ++it;
            continue;
        }
        willChange(it->first);
        forgetChild(it->second.parent, it->first);
        it = views.erase(it);
    }
}

void ServerDocument::indexChildren() {
    for (auto& [id, view] : views)
        view.children.clear();
    // The map runs in ascending id order, so push_back leaves each list sorted, as the upper_bound
    // in insertView needs.
    for (const auto& [id, view] : views)
        if (view.parent != 0)
            if (ServerView* parent = findView(view.parent))
                parent->children.push_back(id);
}
