/*
 * Builds, merges and walks trees of drawing views and carries their dirty flags to and from the
 * server. Trees grow upward through buildAncestorChain or downward through addChildren, and merge
 * folds one into another; the nodes these add come from create, which reads the view's dirty state
 * at that moment. The functions that mark, collect and query work through walk, whose visitor
 * decides after each node whether its children follow. Stacks on the heap take the place of
 * recursion, so a deep tree costs memory and not call stack.
 */
#include "requests/KoCvViewRepNode.h"

#include "kodb/KoDbObjectPointer.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRep.h"

#include <functional>
#include <unordered_set>

namespace {

using Nodes = KoCvViewRepNode::Nodes;
using Visit = KoCvViewRepNode::Visit;

// A handle identifies an object only within its database, so the database pointer is mixed in to
// keep equal handles of two drawings apart.
struct IdHash {
    std::size_t operator()(const KoDbObjectId& id) const {
        return std::hash<std::uint64_t>()(id.handle().value()) ^
               std::hash<const void*>()(id.database());
    }
};
using IdSet = std::unordered_set<KoDbObjectId, IdHash>;

// What a walk reads of a node's view rep; opened false when it does not open.
struct ViewRepFacts {
    bool opened = false;
    KoDbViewRep::SourceType source = KoDbViewRep::kFile;
    std::uint64_t serverView = 0;
};

ViewRepFacts factsOf(const KoCvViewRepNode& node) {
    KoDbObjectPointer<KoDbViewRep> viewRep(node.viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return {};
    return {true, viewRep->sourceType(), viewRep->briskenDrawingViewId()};
}

// The dirty nodes whose view rep opens and passes keep, appended by add; a
// node that does not open is left out with its subtree.
template <class Keep, class Add>
void collectDirty(const Nodes& nodes, Keep keep, Add add) {
    // Clean nodes are passed without being opened, so one that would not open still leads to its
    // children. With a clean A above a dirty B above a dirty C, a B that does not open drops both
    // B and C, while a B that merely fails keep still lets C be considered.
    KoCvViewRepNode::walk(nodes, [&](KoCvViewRepNode& node) {
        if (!node.dirty)
            return Visit::descend;
        const ViewRepFacts facts = factsOf(node);
        if (!facts.opened)
            return Visit::skip;
        if (keep(facts))
            add(node, facts);
        return Visit::descend;
    });
}

// The first of the target's children that stands for the view, or failing
// that a node for it below one of them.
KoCvViewRepNode* matchIn(const KoCvViewRepNode& target, const KoDbObjectId& viewRepId) {
    // Each child is searched together with its subtree before the next one, so a match below the
    // first child wins over the second child itself.
    for (KoCvViewRepNode* child : target.children) {
        if (!child)
            continue;
        if (child->viewRepId == viewRepId)
            return child;
        if (KoCvViewRepNode* below = KoCvViewRepNode::find(child->children, viewRepId))
            return below;
    }
    return nullptr;
}

// a is node or one of its ancestors.
bool isOnPathTo(const KoCvViewRepNode* a, const KoCvViewRepNode* node) {
    // A node lies on its own path, so merge also refuses a source that is its own target.
    for (; node; node = node->parent)
        if (node == a)
            return true;
    return false;
}

IKoCvDrawingMgr& drawings() {
    return IKoCvBackEnd::get().appMgr().drawingMgr();
}

} // namespace

// Children are detached before their node goes, so no destruction recurses.
KoCvViewRepNode::~KoCvViewRepNode() {
    // Each node's children move to the pending list and are cleared before the delete, so the
    // nested destructor finds nothing to free and no node is freed twice.
    std::vector<KoCvViewRepNode*> pending(children.begin(), children.end());
    children.removeAll();
    while (!pending.empty()) {
        KoCvViewRepNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        node->children.removeAll();
        delete node;
    }
}

KoCvViewRepNode* KoCvViewRepNode::create(const KoDbObjectId& viewRepId) {
    auto* node = new KoCvViewRepNode;
    node->viewRepId = viewRepId;
    node->dirty = KoCvViewRepUtil::isViewRepDirty(viewRepId);
    return node;
}

// The node is not taken out of its parent's children, so pass a root or a node that is not linked
// yet.
void KoCvViewRepNode::destroy(KoCvViewRepNode* node) {
    delete node;
}

// For C with parent B and grandparent A the root becomes A, holding B, holding C. With the stop
// flag and a clean B the root is C itself, which is kept whether dirty or not. What root pointed
// to before is overwritten, not freed.
void KoCvViewRepNode::buildAncestorChain(const KoDbObjectId& viewRepId, KoCvViewRepNode*& root,
                                         bool stopAtCleanAncestor) {
    KoCvViewRepNode* node = create(viewRepId);
    IdSet chain{viewRepId};
    for (;;) {
        const KoDbObjectId parentId =
            KoDbAssocViewRepActionBodyUtil::parentViewRepId(node->viewRepId);
        if (parentId.isNull() || !chain.insert(parentId).second)
            break;
        KoCvViewRepNode* parent = create(parentId);
        // The parent is not linked yet, so destroying it leaves the chain below intact.
        if (stopAtCleanAncestor && !parent->dirty) {
            destroy(parent);
            break;
        }
        parent->children.append(node);
        node->parent = parent;
        node = parent;
    }
    root = node;
}

// As a recursion over the children would, with its frames on the heap.
void KoCvViewRepNode::addChildren(KoCvViewRepNode* node) {
    if (!node)
        return;
    // Ids stay in the set for the whole run, so a view reached through two branches is added only
    // where it is met first, and a cycle ends. Children the node already has are not in the set
    // and would be added again, so start from a node without children.
    IdSet seen;
    for (const KoCvViewRepNode* above = node; above; above = above->parent)
        seen.insert(above->viewRepId);
    struct Frame {
        KoCvViewRepNode* node;
        KoDbObjectIdArray children;
        int next = 0;
    };
    std::vector<Frame> frames;
    auto enter = [&frames](KoCvViewRepNode* parent) {
        Frame frame{parent, KoDbObjectIdArray(), 0};
        KoDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(parent->viewRepId,
                                                                         frame.children, true);
        frames.push_back(std::move(frame));
    };
    enter(node);
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.children.length()) {
            frames.pop_back();
            continue;
        }
        const KoDbObjectId childId = top.children[top.next++];
        if (!seen.insert(childId).second)
            continue;
        KoCvViewRepNode* child = create(childId);
        child->parent = top.node;
        top.node->children.append(child);
        // Entering pushes a frame and may move the others, so top must not be used after this; its
        // index was advanced and the child linked beforehand.
        enter(child);
    }
}

// With source A, B, C in a line and target A, X, B, the B below X is matched and C is added under
// it. The path tests matter because nodes appended to a target inside the source would feed the
// very arrays being walked.
void KoCvViewRepNode::merge(const KoCvViewRepNode* source, KoCvViewRepNode* target) {
    if (!source || !target || source->viewRepId != target->viewRepId ||
        source->children.isEmpty() || isOnPathTo(source, target) || isOnPathTo(target, source))
        return;
    struct Frame {
        const KoCvViewRepNode* source;
        KoCvViewRepNode* target;
        int next = 0;
    };
    std::vector<Frame> frames{{source, target, 0}};
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.source->children.length()) {
            frames.pop_back();
            continue;
        }
        const KoCvViewRepNode* child = top.source->children[top.next++];
        if (!child)
            continue;
        KoCvViewRepNode* into = top.target;
        KoCvViewRepNode* match = matchIn(*into, child->viewRepId);
        if (!match) {
            // The new node reads its own dirty state; the source's flag is not copied, and a
            // matched node keeps the flag it had.
            match = create(child->viewRepId);
            match->parent = into;
            into->children.append(match);
        }
        frames.push_back({child, match, 0});
    }
}

KoCvViewRepNode* KoCvViewRepNode::find(const Nodes& nodes, const KoDbObjectId& viewRepId) {
    KoCvViewRepNode* found = nullptr;
    KoCvViewRepNode::walk(nodes, [&](KoCvViewRepNode& node) {
        if (node.viewRepId != viewRepId)
            return Visit::descend;
        found = &node;
        return Visit::stop;
    });
    return found;
}

// Only true is sent, so a clean node never clears the server's mark. Clean nodes are opened too,
// since their source decides whether the walk goes on below them.
void KoCvViewRepNode::markDirtyOnServer(std::uint32_t documentId, const Nodes& nodes) {
    KoCvViewRepNode::walk(nodes, [&](KoCvViewRepNode& node) {
        const ViewRepFacts facts = factsOf(node);
        const bool hostSide =
            facts.source == KoDbViewRep::kModelSpace || facts.source == KoDbViewRep::kMerrow;
        if (!facts.opened || !hostSide)
            return Visit::skip;
        if (node.dirty)
            drawings().setViewDirty(documentId, facts.serverView, true);
        return Visit::descend;
    });
}

void KoCvViewRepNode::collectDirtyServerViewIds(const Nodes& nodes,
                                                std::vector<std::uint64_t>& viewIds) {
    collectDirty(
        nodes, [](const ViewRepFacts&) { return true; },
        [&](const KoCvViewRepNode&, const ViewRepFacts& facts) {
            viewIds.push_back(facts.serverView);
        });
}

void KoCvViewRepNode::collectDirtyModelSpaceViews(const Nodes& nodes,
                                                  KoDbObjectIdArray& viewRepIds) {
    collectDirty(
        nodes, [](const ViewRepFacts& facts) { return facts.source == KoDbViewRep::kModelSpace; },
        [&](const KoCvViewRepNode& node, const ViewRepFacts&) {
            viewRepIds.append(node.viewRepId);
        });
}

void KoCvViewRepNode::collectDirtyMerrowViews(const Nodes& nodes, KoDbObjectIdArray& viewRepIds) {
    collectDirty(
        nodes, [](const ViewRepFacts& facts) { return facts.source == KoDbViewRep::kMerrow; },
        [&](const KoCvViewRepNode& node, const ViewRepFacts&) {
            viewRepIds.append(node.viewRepId);
        });
}

// Dirty flags play no part here, and the walk stops at the first model-space view.
bool KoCvViewRepNode::hasModelSpaceView(const Nodes& nodes) {
    bool found = false;
    KoCvViewRepNode::walk(nodes, [&](KoCvViewRepNode& node) {
        const ViewRepFacts facts = factsOf(node);
        if (!facts.opened)
            return Visit::skip;
        found = facts.source == KoDbViewRep::kModelSpace;
        return found ? Visit::stop : Visit::descend;
    });
    return found;
}

void KoCvViewRepNode::queryDirtyFromServer(std::uint32_t documentId, KoCvViewRepNode* node,
                                           bool recursive) {
    if (documentId == 0 || !node)
        return;
    // Wrapping the node in an array lets one walk serve both forms: without recursive, the visitor
    // answers skip after the first node. The array holds a plain pointer and does not own the
    // node.
    Nodes start;
    start.append(node);
    KoCvViewRepNode::walk(start, [&](KoCvViewRepNode& visited) {
        const ViewRepFacts facts = factsOf(visited);
        if (!facts.opened)
            return Visit::skip;
        bool dirty = false;
        if (drawings().isViewDirty(documentId, facts.serverView, dirty) == KoCv::eOk && dirty)
            visited.dirty = true;
        return recursive ? Visit::descend : Visit::skip;
    });
}
