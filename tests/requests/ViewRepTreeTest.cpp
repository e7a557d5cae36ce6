// Forests of view nodes on one small drawing: a base view B with two
// projected views P1 and P2 and a section view S under P1, built, merged,
// searched and walked; the server's side of the dirty state against the
// stand-in server.

#include "ViewRepServerFixture.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/testing.h"
#include "requests/KoCvViewRepNode.h"
#include "support/PlatformFixture.h"
#include "velmirobj/testing.h"

#include <map>
#include <memory>
#include <string>

namespace {

using Node = KoCvViewRepNode;

// Lets a unique_ptr give nodes back through Node::destroy instead of delete. The tests put only
// roots into an Owned; nodes appended below a root are reached through it and must not get an
// owner of their own.
struct NodeDeleter {
    void operator()(Node* node) const { Node::destroy(node); }
};
using Owned = std::unique_ptr<Node, NodeDeleter>;

// The list only borrows its nodes, so the Owned roots must outlive it. A null root is kept as an
// entry, which the search test relies on.
Node::Nodes forest(std::initializer_list<Node*> roots) {
    Node::Nodes nodes;
    for (Node* root : roots)
        nodes.append(root);
    return nodes;
}

// Works without a server document: the dirty state of these views comes from the drawing's
// model-space view manager.
class ViewRepTreeTest : public PlatformTest {
protected:
    // A parent has to exist before its child, since its id is passed in. The last arguments are
    // the server view ids that the collector test expects back, such as 14 for S.
    void SetUp() override {
        PlatformTest::SetUp();
        B = view("B", KoDbViewRep::kModelSpace, {}, 11);
        P1 = view("P1", KoDbViewRep::kModelSpace, B, 12);
        P2 = view("P2", KoDbViewRep::kModelSpace, B, 13);
        S = view("S", KoDbViewRep::kModelSpace, P1, 14);
    }

    KoDbObjectId view(const std::string& name, KoDbViewRep::SourceType source,
                      const KoDbObjectId& parent, std::uint64_t serverView) {
        const KoDbObjectId id = testviews::make(&db, source, parent, serverView);
        mNames[id] = name;
        return id;
    }

    // Only raises flags. A test that needs a view clean again has to reset the managers first.
    void setDirty(const std::vector<KoDbObjectId>& views) {
        for (const KoDbObjectId& id : views)
            KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&db)->setViewDirty(id,
                                                                                           true);
    }

    // "B*(P1(S*),P2)": each node's view, * when dirty, its children in brackets.
    std::string shape(const Node* node) const {
        if (!node)
            return "null";
        // A view that was not made through view() has no name here, and at() then throws instead
        // of printing a misleading shape.
        std::string text = mNames.at(node->viewRepId) + (node->dirty ? "*" : "");
        if (node->children.isEmpty())
            return text;
        text += "(";
        for (int i = 0; i < node->children.length(); ++i) {
            // Each comparison of shapes thereby also checks the parent links, including those of
            // nodes that merge has copied.
            EXPECT_EQ(node->children[i]->parent, node);
            if (i > 0)
                text += ',';
            text += shape(node->children[i]);
        }
        return text + ")";
    }

    // One addChildren call on the root fills in the whole subtree, not just the next level.
    Owned treeOf(const KoDbObjectId& id) const {
        Owned root(Node::create(id));
        Node::addChildren(root.get());
        return root;
    }

    // The builder climbs from the given view and hands back the topmost node through root, so
    // owning that node covers the chain. With stop set, the climb ends below the first clean
    // ancestor.
    Owned chainOf(const KoDbObjectId& id, bool stop) const {
        Node* root = nullptr;
        Node::buildAncestorChain(id, root, stop);
        return Owned(root);
    }

    KoDbDatabase db;
    KoDbObjectId B, P1, P2, S;
    std::map<KoDbObjectId, std::string> mNames;
};

TEST_F(ViewRepTreeTest, AddChildrenFollowsTheLibrarysOrderWithTheViewsDirtyState) {
    // The flags are set before the tree is built, because a node carries its own dirty field,
    // filled in from the view while building.
    setDirty({B, S});
    EXPECT_EQ(shape(treeOf(B).get()), "B*(P1(S*),P2)");
    EXPECT_EQ(shape(treeOf(P1).get()), "P1(S*)");
    // A null node must simply be accepted; there is no result to compare.
    Node::addChildren(nullptr);
}

TEST_F(ViewRepTreeTest, AncestorChainHasOneNodeALevelAndCanStopAtACleanAncestor) {
    struct Case {
        const char* name;
        std::vector<KoDbObjectId> dirty;
        bool stop;
        const char* shape;
    };
    // S is clean in all four rows and still appears, so the stop rule applies to ancestors only.
    // With P1 dirty and B clean, the climb takes P1, meets B and ends, which leaves P1*(S).
    const Case cases[] = {
        {"whole chain", {}, false, "B(P1(S))"},
        {"parent clean", {}, true, "S"},
        {"grandparent clean", {P1}, true, "P1*(S)"},
        {"all dirty", {B, P1}, true, "B*(P1*(S))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // setDirty cannot clear a flag, so the views dirtied by the previous row are reset here.
        kotest::resetModelSpaceViewMgrs();
        setDirty(c.dirty);
        EXPECT_EQ(shape(chainOf(S, c.stop).get()), c.shape);
    }
    // One view being edited: its chain, then its own descendants.
    kotest::resetModelSpaceViewMgrs();
    Owned chain = chainOf(P1, false);
    // Only the node of P1 is expanded. B keeps the single child it got from the chain, so P2 does
    // not appear.
    Node::addChildren(Node::find(forest({chain.get()}), P1));
    EXPECT_EQ(shape(chain.get()), "B(P1(S))");
}

TEST_F(ViewRepTreeTest, MergeCopiesOnlyWhatTheTargetLacks) {
    const Owned chain = chainOf(S, false);
    const std::string source = shape(chain.get());

    // The chain does contain P1, but its root is B. Merge compares the roots first and copies
    // nothing when they are different views.
    Owned p1Root(Node::create(P1));
    Node::merge(chain.get(), p1Root.get());
    EXPECT_EQ(shape(p1Root.get()), "P1") << "roots of other views";

    Owned target(Node::create(B));
    target->children.append(Node::create(P2));
    // Appending does not set the back link, so hand-built nodes need it set as well; shape()
    // checks it.
    target->children[0]->parent = target.get();
    // Both roots are B and the target has only P2, so P1 is copied with S below it and placed
    // after the existing child.
    Node::merge(chain.get(), target.get());
    EXPECT_EQ(shape(target.get()), "B(P2,P1(S))");

    // P1 two levels down already: S goes under that node, P1 is not doubled.
    Owned deep(Node::create(B));
    Node* p2 = Node::create(P2);
    Node* p1 = Node::create(P1);
    deep->children.append(p2);
    p2->parent = deep.get();
    p2->children.append(p1);
    p1->parent = p2;
    Node::merge(chain.get(), deep.get());
    EXPECT_EQ(shape(deep.get()), "B(P2(P1(S)))");

    // Merge has to copy nodes, not move them: source and target have separate owners, and a shared
    // node would be destroyed twice.
    EXPECT_EQ(shape(chain.get()), source) << "the source stays as it was";
    // Source and target share nodes in these two calls, once as the same tree and once as a tree
    // and a node inside it. Neither may add anything.
    Node::merge(deep.get(), deep.get());
    Node::merge(deep.get(), p1);
    EXPECT_EQ(shape(deep.get()), "B(P2(P1(S)))");
}

TEST_F(ViewRepTreeTest, FindSearchesDepthFirstAndSkipsNullEntries) {
    EXPECT_EQ(Node::find(Node::Nodes(), B), nullptr);
    const Owned tree = treeOf(B);
    // The null entry comes first, so the search has to step over it to reach the tree.
    const Node::Nodes nodes = forest({nullptr, tree.get()});
    ASSERT_NE(Node::find(nodes, S), nullptr);
    // The hit is the node inside the tree, not a new one, so its parent can be followed.
    EXPECT_EQ(Node::find(nodes, S)->parent->viewRepId, P1);
    EXPECT_EQ(Node::find(nodes, KoDbObjectId(&db, KoDbHandle(0xFFFF))), nullptr);
}

TEST_F(ViewRepTreeTest, CollectorsTakeDirtyViewsOfTheirSourceAndSkipWhatDoesNotOpen) {
    const KoDbObjectId M = view("M", KoDbViewRep::kMerrow, B, 15);
    setDirty({S, M});
    const Owned tree = treeOf(B);
    const Node::Nodes nodes = forest({tree.get()});
    ASSERT_EQ(shape(tree.get()), "B(P1(S*),P2,M*)");

    // The arrays start with an entry to show that collectors append. The B in modelSpace is that
    // entry; B itself is clean and is not collected.
    std::vector<std::uint64_t> serverIds{99};
    KoDbObjectIdArray modelSpace, merrow;
    modelSpace.append(B);
    Node::collectDirtyServerViewIds(nodes, serverIds);
    Node::collectDirtyModelSpaceViews(nodes, modelSpace);
    Node::collectDirtyMerrowViews(nodes, merrow);
    // The order is depth first: S with 14 lies under P1 and so comes before M with 15. Clean B and
    // P1 are not listed, but the walk goes on below them.
    EXPECT_EQ(serverIds, (std::vector<std::uint64_t>{99, 14, 15}))
        << "appended, clean parents passed";
    EXPECT_EQ(std::vector<KoDbObjectId>(modelSpace.begin(), modelSpace.end()),
              (std::vector<KoDbObjectId>{B, S}));
    EXPECT_EQ(std::vector<KoDbObjectId>(merrow.begin(), merrow.end()),
              std::vector<KoDbObjectId>{M});
    EXPECT_TRUE(Node::hasModelSpaceView(nodes));
    const Owned merrowOnly(Node::create(M));
    EXPECT_FALSE(Node::hasModelSpaceView(forest({merrowOnly.get()})));

    // A node whose view rep does not open is left out with its subtree.
    kotest::setOpenRefused(P1, true);
    serverIds.clear();
    Node::collectDirtyServerViewIds(nodes, serverIds);
    EXPECT_EQ(serverIds, (std::vector<std::uint64_t>{14, 15})) << "P1 is clean: not opened";
    // Raising the node's flag makes the collector open P1. That is refused, so S with 14 is lost
    // along with it and only 15 remains.
    tree->children[0]->dirty = true;
    serverIds.clear();
    Node::collectDirtyServerViewIds(nodes, serverIds);
    EXPECT_EQ(serverIds, std::vector<std::uint64_t>{15});
    // P2 below is a model-space view that would still open, but the walk ends at a root that does
    // not.
    kotest::setOpenRefused(B, true);
    EXPECT_FALSE(Node::hasModelSpaceView(nodes));
}

// The base made a child of the section view below it, as a drawing file may
// hold it: every builder ends, and no view is in a tree twice.
TEST_F(ViewRepTreeTest, ViewsLinkedInACycleEndEveryBuilder) {
    ASSERT_EQ(kotest::linkViewReps(B, S), Vorn::eOk);
    // The climb goes S, P1, B and would reach S again. It ends there because S is already in the
    // chain, which leaves B as the root.
    Owned chain = chainOf(S, false);
    EXPECT_EQ(shape(chain.get()), "B(P1(S))");
    // The only child of S is now B, which is already above it in this tree, so nothing is added.
    Node::addChildren(Node::find(forest({chain.get()}), S));
    EXPECT_EQ(shape(chain.get()), "B(P1(S))");
    const Owned tree = treeOf(B);
    EXPECT_EQ(shape(tree.get()), "B(P1(S),P2)");
    Node::merge(tree.get(), chain.get());
    EXPECT_EQ(shape(chain.get()), "B(P1(S),P2)");
    // Started at S, the tree takes B and then P1 and P2. The child of P1 is S, the root, so P1
    // stays a leaf.
    EXPECT_EQ(shape(treeOf(S).get()), "S(B(P1,P2))");
}

class ViewRepTreeServerTest : public ViewRepServerTest {
protected:
    // Reads the flag the server holds, not the manager's or a node's. It returns a value, so it
    // uses EXPECT; a fatal ASSERT works only in functions returning void.
    bool serverDirty(const KoDbObjectId& id) {
        bool dirty = false;
        EXPECT_EQ(drawings().isViewDirty(doc(), serverIdOf(id), dirty), KoCv::eOk);
        return dirty;
    }
    void setServerDirty(const KoDbObjectId& id, bool dirty) {
        ASSERT_EQ(drawings().setViewDirty(doc(), serverIdOf(id), dirty), KoCv::eOk);
    }
    Owned treeOf(const KoDbObjectId& id) {
        Owned root(Node::create(id));
        Node::addChildren(root.get());
        return root;
    }
};

TEST_F(ViewRepTreeServerTest, MarkDirtyOnServerSendsHostSideViewsAndStopsAtAModelFileView) {
    // Two trees are built: underFile below fileBase, and below root both cleanMerrow with
    // dirtyBelow and fileChild with belowFileChild.
    const KoDbObjectId fileBase = hostView(KoDbViewRep::kFile);
    const KoDbObjectId underFile = hostView(KoDbViewRep::kModelSpace, fileBase);
    const KoDbObjectId root = hostView(KoDbViewRep::kModelSpace);
    const KoDbObjectId cleanMerrow = hostView(KoDbViewRep::kMerrow, root);
    const KoDbObjectId dirtyBelow = hostView(KoDbViewRep::kModelSpace, cleanMerrow);
    const KoDbObjectId fileChild = hostView(KoDbViewRep::kFile, root);
    const KoDbObjectId belowFileChild = hostView(KoDbViewRep::kModelSpace, fileChild);
    for (const KoDbObjectId& id : {underFile, root, dirtyBelow, belowFileChild})
        modelSpaceViews().setViewDirty(id, true);

    const Owned fileTree = treeOf(fileBase);
    const int sent = callsOf(kSetViewDirty);
    Node::markDirtyOnServer(doc(), forest({fileTree.get()}));
    EXPECT_EQ(callsOf(kSetViewDirty), sent) << "nothing below a model-file view";

    const Owned tree = treeOf(root);
    Node::markDirtyOnServer(doc(), forest({tree.get()}));
    // Three nodes of this tree are dirty, but belowFileChild lies under a model-file view and is
    // cut off. The clean Merrow view is not sent, yet the walk passes through it to dirtyBelow.
    EXPECT_EQ(callsOf(kSetViewDirty), sent + 2);
    EXPECT_TRUE(serverDirty(root));
    EXPECT_FALSE(serverDirty(cleanMerrow));
    EXPECT_TRUE(serverDirty(dirtyBelow));
    EXPECT_FALSE(serverDirty(belowFileChild));
}

TEST_F(ViewRepTreeServerTest, QueryDirtyFromServerOnlyRaisesFlags) {
    const KoDbObjectId base = hostView(KoDbViewRep::kFile);
    const KoDbObjectId child = hostView(KoDbViewRep::kFile, base);
    const Owned tree = treeOf(base);
    Node* childNode = tree->children[0];
    // Raised on the node alone, so the server still holds false for the base when it is asked.
    tree->dirty = true;
    setServerDirty(child, true);

    Node::queryDirtyFromServer(doc(), tree.get(), false);
    EXPECT_TRUE(tree->dirty) << "the server's false does not clear it";
    EXPECT_FALSE(childNode->dirty) << "not recursive";
    // A document id of 0 or a null node has to return before a call is made, which the unchanged
    // count shows.
    const int asked = callsOf(kIsViewDirty);
    Node::queryDirtyFromServer(0, tree.get(), true);
    Node::queryDirtyFromServer(doc(), nullptr, true);
    EXPECT_EQ(callsOf(kIsViewDirty), asked);

    kotest::setOpenRefused(base, true);
    Node::queryDirtyFromServer(doc(), tree.get(), true);
    EXPECT_FALSE(childNode->dirty) << "no descent below a view that does not open";
    kotest::setOpenRefused(base, false);
    // The same recursive call as before, now with the base open again, reaches the child and picks
    // up the flag set on the server.
    Node::queryDirtyFromServer(doc(), tree.get(), true);
    EXPECT_TRUE(childNode->dirty);
    EXPECT_TRUE(tree->dirty);
}

} // namespace
