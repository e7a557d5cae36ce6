#pragma once
// One node of a forest of drawing views: a view, whether it must be
// recomputed, and the views derived from it (its children, owned, in the
// order they were added). A forest is an array of owned roots. Every walk
// visits an array in index order, depth first, a node before its children,
// and needs no stack of the caller's: a drawing's views may be linked as
// deep as it likes, or in a cycle, which every builder below ends.
//
// A new node takes the view's dirty state from KoCvViewRepUtil::isViewRepDirty;
// afterwards dirty flags only rise. A view rep that does not open is left out
// as each operation says; a failing server call leaves a flag as it was; null
// entries of an array are skipped. None of these reports a status.

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"

#include <cstdint>
#include <vector>

struct KoCvViewRepNode {
    using Nodes = KoArray<KoCvViewRepNode*>;

    KoDbObjectId viewRepId;
    bool dirty = false;
    KoCvViewRepNode* parent = nullptr;
    Nodes children{0, 8};

    KoCvViewRepNode() = default;
    // Frees the subtree too.
    ~KoCvViewRepNode();
    KoCvViewRepNode(const KoCvViewRepNode&) = delete;
    KoCvViewRepNode& operator=(const KoCvViewRepNode&) = delete;

    // A new root for the view with its dirty state; the caller owns it.
    static KoCvViewRepNode* create(const KoDbObjectId& viewRepId);
    static void destroy(KoCvViewRepNode* node);

    // The chain from the view up through its ancestors, one node a level;
    // root receives the topmost node kept. With the stop flag a clean
    // ancestor ends the chain below it. The chain also ends at a view met
    // again on the way up.
    static void buildAncestorChain(const KoDbObjectId& viewRepId, KoCvViewRepNode*& root,
                                   bool stopAtCleanAncestor);
    // Adds the node's descendants, children in the object library's order; a
    // view already on the way down from the node's root is not added again.
    static void addChildren(KoCvViewRepNode* node);
    // Copies the structure under source into target when both stand for the
    // same view: a child found among target's children or below one of them
    // is merged into, any other is added. Source is left as it was; nothing
    // happens when one of the two lies within the other.
    static void merge(const KoCvViewRepNode* source, KoCvViewRepNode* target);
    // The first node of the view, or null.
    static KoCvViewRepNode* find(const Nodes& nodes, const KoDbObjectId& viewRepId);

    // Tells the server which views of host-side sources (Merrow designs and
    // model space) are dirty; a node of any other source ends the walk there.
    static void markDirtyOnServer(std::uint32_t documentId, const Nodes& nodes);
    // Append the server view ids, or view reps of model space or Merrow
    // designs, of the dirty nodes. A clean node's children are still walked.
    static void collectDirtyServerViewIds(const Nodes& nodes, std::vector<std::uint64_t>& viewIds);
    static void collectDirtyModelSpaceViews(const Nodes& nodes, KoDbObjectIdArray& viewRepIds);
    static void collectDirtyMerrowViews(const Nodes& nodes, KoDbObjectIdArray& viewRepIds);
    static bool hasModelSpaceView(const Nodes& nodes);
    // Raises the node's flag (and, recursive, its descendants') when the
    // server reports the view dirty. Nothing for document 0 or a null node.
    static void queryDirtyFromServer(std::uint32_t documentId, KoCvViewRepNode* node,
                                     bool recursive);

    // What a walk does after a node: its children next, not them, or no more.
    enum class Visit { descend, skip, stop };
    // Depth first, a node before its children, arrays in index order, null
    // entries skipped; the visitor answers a Visit for each node.
    template <class Visitor>
    static void walk(const Nodes& nodes, Visitor visit) {
        std::vector<KoCvViewRepNode*> pending;
        auto push = [&](const Nodes& list) {
            for (int i = list.length(); i-- > 0;)
                if (list[i])
                    pending.push_back(list[i]);
        };
        push(nodes);
        while (!pending.empty()) {
            KoCvViewRepNode* node = pending.back();
            pending.pop_back();
            switch (visit(*node)) {
            case Visit::stop:
                return;
            case Visit::skip:
                break;
            case Visit::descend:
                push(node->children);
                break;
            }
        }
    }
};
