/*
 * Exercises the registry of runtime classes: registering by name, linking parents, attaching
 * protocol extensions and resetting to the host's own classes. Registration stores a parent's
 * name, and korxBuildClassHierarchy() turns the names into links, so tests that walk to a parent
 * call it first. The registry is shared by the process, and the tests rely on the platform fixture
 * around them.
 */
#include "kout/KoRxClass.h"
#include "kout/testing.h"
#include "support/PlatformFixture.h"

namespace {
class Protocol : public KoRxObject {};
// Handed to newKoRxClass so that create() can make an instance; the caller owns the result.
KoRxObject* makeObject() {
    return new KoRxObject();
}
} // namespace

using RuntimeClasses = PlatformTest;

TEST_F(RuntimeClasses, ParentsAreLinkedWhenTheHierarchyIsBuilt) {
    KoRxClass* base = newKoRxClass(L"TestBase", L"KoEditorReactor", 0, makeObject);
    KoRxClass* derived = newKoRxClass(L"TestDerived", L"TestBase");
    EXPECT_EQ(derived->myParent(), nullptr);
    korxBuildClassHierarchy();
    EXPECT_EQ(derived->myParent(), base);
    // The answer comes from walking up the links, from TestDerived over TestBase and
    // KoEditorReactor to KoRxObject.
    EXPECT_TRUE(derived->isDerivedFrom(korxFindKoRxClass(L"KoRxObject")));
    EXPECT_EQ(korxFindKoRxClass(L"TestDerived"), derived);
    std::unique_ptr<KoRxObject> made(base->create());
    EXPECT_NE(made, nullptr);

    deleteKoRxClass(base);
    EXPECT_EQ(korxFindKoRxClass(L"TestBase"), nullptr);
    // Deleting a class also clears the parent link of the classes below it, so none of them points
    // at a freed descriptor.
    EXPECT_EQ(derived->myParent(), nullptr);
}

TEST_F(RuntimeClasses, MismatchIsRecordedAndThrownInsteadOfEndingTheProcess) {
    KoRxClass* first = newKoRxClass(L"TestReactor", L"KoEditorReactor");
    // Registering a name again with the same parent returns the existing descriptor. A different
    // parent is a mismatch and aborts.
    EXPECT_EQ(newKoRxClass(L"TestReactor", L"KoEditorReactor"), first);
    EXPECT_THROW(newKoRxClass(L"TestReactor", L"KoDbDatabaseReactor"), KoRxAbortError);
    try {
        korx_abort(L"Class %s", L"mismatch");
    } catch (const KoRxAbortError& error) {
        EXPECT_EQ(error.text(), L"Class mismatch");
    }
    // One text comes from the mismatched registration, the other from the direct call above.
    EXPECT_EQ(kotest::abortTexts(),
              (std::vector<std::wstring>{L"Class mismatch", L"Class mismatch"}));
}

TEST_F(RuntimeClasses, ExtensionsAreFoundThroughTheParentAndDetached) {
    KoRxClass* protocol = newKoRxClass(L"TestProtocol", L"KoRxObject");
    KoRxClass* base = newKoRxClass(L"TestEntity", L"KoRxObject");
    KoRxClass* derived = newKoRxClass(L"TestBorder", L"TestEntity");
    korxBuildClassHierarchy();
    Protocol extension;
    EXPECT_EQ(base->addX(protocol, &extension), nullptr);
    // The extension was added to the parent class alone. delX() hands it back without deleting it,
    // which matters as it lives on this stack.
    EXPECT_EQ(derived->getX(protocol), &extension);
    EXPECT_EQ(base->delX(protocol), &extension);
    EXPECT_EQ(derived->getX(protocol), nullptr);
    EXPECT_EQ(base->delX(protocol), nullptr);
}

TEST_F(RuntimeClasses, ResetKeepsOnlyTheHostsOwnClasses) {
    newKoRxClass(L"TestTransient", L"KoRxObject");
    kotest::resetRuntimeClasses();
    EXPECT_EQ(korxFindKoRxClass(L"TestTransient"), nullptr);
    KoRxClass* reactor = korxFindKoRxClass(L"KoEditorReactor");
    ASSERT_NE(reactor, nullptr);
    // The host's classes are linked by the reset itself; no build of the hierarchy is needed here.
    EXPECT_EQ(reactor->myParent(), KoRxObject::desc());
    EXPECT_NE(korxFindKoRxClass(L"KoDbViewBorder"), nullptr);
}
