// Single- and multi-document mode: one instance for every document while
// "SDI" is not 0, one state per document otherwise, and the state moved
// between the two when the host switches.

#include "DocStateFixture.h"

#include "maintenance/KoCvCommandTracker.h"
#include "requests/KoCvEventsRequestContext.h"
#include "shell/KoCvSessionDocIntVarRestorer.h"

namespace {

// Drives KoCvDocInfo through the fixture's documents and reactors and checks which object holds a
// document's state after "SDI" is written. setSdi writes the host variable, mReactor hears the
// change, and the state passes between msDocInfoMap and msSDImodeDocInfo. A queued CountedRequest
// raises mDeleted in its destructor, so the count tells a context that was moved (0) from one that
// was freed (1). After a switch the tests read the two statics directly, because getDocInfo itself
// points the single instance at the document it is asked for.
class DocInfoModesTest : public DocStateTest {
protected:
    // A command with one queued request on the current document.
    KoCvEventsRequestContext* commandWithRequest(const wchar_t* name) {
        // The command has to be on the stack first: without one, currentReqContext(true) returns
        // null.
        KoCvCommandTracker::instance().pushCommand(name);
        KoCvEventsRequestContext* context =
            KoCvDocInfo::getDocInfo(current())->currentReqContext(true);
        // The context takes over the request, which is deleted together with the command's stack
        // entry.
        context->addRequest(new CountedRequest(mDeleted));
        return context;
    }

    // Requests write here through a reference when they are deleted, so this must outlive the
    // contexts; TearDown discards the states while the fixture still exists.
    int mDeleted = 0;
};

TEST_F(DocInfoModesTest, OneInstanceServesEveryDocumentInSingleDocumentMode) {
    KoApDocument* first = open(L"first.dwg");
    KoApDocument* second = open(L"second.dwg");
    setSdi(1);
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(first);
    EXPECT_EQ(KoCvDocInfo::getDocInfo(second), state);
    EXPECT_EQ(state, &KoCvDocInfo::msSDImodeDocInfo);
    // Each lookup points the shared instance at the document asked for, so after the call for
    // second it no longer refers to first.
    EXPECT_EQ(state->document(), second);
    EXPECT_EQ(KoCvDocInfo::getDocInfo(nullptr), nullptr);
}

TEST_F(DocInfoModesTest, SwitchingWithTwoDocumentsMovesNothing) {
    KoApDocument* first = open(L"first.dwg");
    KoApDocument* second = open(L"second.dwg");
    // The 2 is a marker: had this state moved into the single instance, the last check would read
    // 2 instead of 0.
    KoCvDocInfo::getDocInfo(first)->viewCreationVar()->setValue(2, first);
    KoCvDocInfo::getDocInfo(second);
    setSdi(1);
    // With two entries there is no one state to carry over, so both stay in the map and the
    // instance keeps its defaults.
    EXPECT_EQ(KoCvDocInfo::msDocInfoMap.size(), 2u);
    EXPECT_EQ(KoCvDocInfo::msSDImodeDocInfo.document(), nullptr);
    EXPECT_EQ(KoCvDocInfo::msSDImodeDocInfo.viewCreationVar()->value(), 0);
}

TEST_F(DocInfoModesTest, TheStateTravelsToSingleModeAndBackToTheCurrentDocument) {
    KoApDocument* document = open(L"a.dwg");
    KoCvEventsRequestContext* context = commandWithRequest(L"ERASE");
    KoCvDocInfo::getDocInfo(document)->viewSketchVar()->setValue(1, document);

    setSdi(1);
    EXPECT_TRUE(KoCvDocInfo::msDocInfoMap.empty());
    KoCvDocInfo& single = KoCvDocInfo::msSDImodeDocInfo;
    // The same pointer and a deletion count of 0 show that the context was handed over, not
    // rebuilt, and that dropping the map entry did not free it.
    EXPECT_EQ(single.currentReqContext(false), context);
    EXPECT_EQ(single.viewSketchVar()->value(), 1);
    EXPECT_EQ(mDeleted, 0);

    KoApDocument* other = open(L"b.dwg");
    ASSERT_EQ(koDocManagerPtr()->activateDocument(document), Vorn::eOk);
    // The single instance was last pointed at another document than the current one.
    KoCvDocInfo::getDocInfo(other);
    // The state must be filed under the current document a.dwg, although the instance points at
    // b.dwg at this moment.
    setSdi(0);
    ASSERT_EQ(KoCvDocInfo::msDocInfoMap.size(), 1u);
    KoCvDocInfo* state = KoCvDocInfo::msDocInfoMap.at(document).get();
    EXPECT_EQ(state->document(), document);
    EXPECT_EQ(state->currentReqContext(false), context);
    // The instance gives up both its stack and its document, which leaves the map entry as the one
    // owner of the context.
    EXPECT_EQ(single.commandStack().size(), 0u);
    EXPECT_EQ(single.document(), nullptr);
    EXPECT_EQ(mDeleted, 0);

    // The tracker's pop finds the command in its new place and deletes the request once.
    KoCvCommandTracker::instance().popCommand(L"ERASE");
    EXPECT_EQ(mDeleted, 1);
}

TEST_F(DocInfoModesTest, ADocumentClosedInSingleModeLosesItsRequestsButNotTheInstance) {
    setSdi(1);
    KoApDocument* document = open(L"a.dwg");
    commandWithRequest(L"ERASE");
    ASSERT_EQ(koDocManagerPtr()->closeDocument(document), Vorn::eOk);
    EXPECT_EQ(mDeleted, 1);
    // The entry stays, without its context: the host's later pop deletes nothing twice.
    KoCvDocInfo& single = KoCvDocInfo::msSDImodeDocInfo;
    ASSERT_NE(single.currentCommand(), nullptr);
    EXPECT_EQ(single.currentReqContext(false), nullptr);
    // In single mode b.dwg is served by the same instance, so the pop finds the entry that a.dwg's
    // command left behind.
    open(L"b.dwg");
    KoCvCommandTracker::instance().popCommand(L"ERASE");
    EXPECT_EQ(mDeleted, 1);
    EXPECT_EQ(single.currentCommand(), nullptr);
}

TEST_F(DocInfoModesTest, BackToMultiModeWithoutDocumentFreesTheInstancesRequests) {
    setSdi(1);
    KoApDocument* document = open(L"a.dwg");
    commandWithRequest(L"ERASE");
    koDocManagerPtr()->clear(); // the host drops its documents without events
    // With no current document there is no map key to move the state to, so the switch frees the
    // contexts and empties the stack.
    setSdi(0);
    EXPECT_EQ(mDeleted, 1);
    EXPECT_TRUE(KoCvDocInfo::msDocInfoMap.empty());
    EXPECT_TRUE(KoCvDocInfo::msSDImodeDocInfo.commandStack().empty());
    (void)document;
}

TEST_F(DocInfoModesTest, ARestorerArmedBeforeASwitchRestoresTheMovedVariable) {
    KoApDocument* document = open(L"a.dwg");
    KoCvSessionDocIntVar* variable = KoCvDocInfo::getDocInfo(document)->viewSectionCreationVar();
    {
        // The restorer writes the armed value back when this block ends, which is after the switch
        // and before the final checks.
        KoCvSessionDocIntVarRestorer restorer;
        restorer.arm(variable, document, variable->value());
        variable->setValue(3, document);
        setSdi(1); // the map entry the variable lived in is deleted
        EXPECT_EQ(KoCvDocInfo::msSDImodeDocInfo.viewSectionCreationVar()->value(), 3);
    }
    // The restore has to reach the variable's new home instead of the pointer it was armed with: 3
    // goes back to the armed 0, here and in the host.
    EXPECT_EQ(KoCvDocInfo::msSDImodeDocInfo.viewSectionCreationVar()->value(), 0);
    EXPECT_EQ(hostValue(L"VIEWSECTIONCREATION"), 0);
}

TEST_F(DocInfoModesTest, OnlyTheStarredNameSwitchesAndOnlyWhenTheWriteSucceeded) {
    KoApDocument* document = open(L"a.dwg");
    KoCvDocInfo::getDocInfo(document);
    mReactor.sysVarChanged(L"*SDI", false);
    mReactor.sysVarChanged(L"SDI", true);
    EXPECT_EQ(KoCvDocInfo::msDocInfoMap.size(), 1u);
    const KoRbValue on = KoRbValue::ofShort(1);
    // With the reactor detached, the host value becomes 1 unheard. The two direct calls below then
    // differ in the name alone: "SDI" leaves the entry in the map, "*SDI" moves it.
    koedEditor()->removeReactor(&mReactor);
    ASSERT_EQ(koedSetVar(L"SDI", &on), Vorn::eNormal);
    mReactor.sysVarChanged(L"SDI", true);
    EXPECT_EQ(KoCvDocInfo::msDocInfoMap.size(), 1u);
    mReactor.sysVarChanged(L"*SDI", true);
    EXPECT_TRUE(KoCvDocInfo::msDocInfoMap.empty());
}

} // namespace
