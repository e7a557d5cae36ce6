#pragma once
// A drawing in cloud-model mode with the in-process computation made for the
// test (its library is the newest one) and a scripted service host.

#include "ViewCompute/KoDvViewComputeImpl.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kopal/testing.h"
#include "platform/kodb/ScratchFolder.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "vizorra/testing.h"
#include "win/Utf16.h"

#include <memory>
#include <string>
#include <vector>

class CutBodyTextsTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        kotest::setMerrowDoc(true);
        computation = std::make_unique<KoDvViewComputeImpl>();
        library = kotest::liveVizorra();
        ASSERT_NE(library, nullptr);
        kotest::resetVizorra();
    }

    void TearDown() override {
        computation.reset();
        ScratchFolderTest::TearDown();
    }

    // A cloud-model view whose view rep leaves these bodies out of its cut
    // and whose body manager cuts those.
    KoDbObjectId viewWith(const KoDbOccurrencePathSet& excluded,
                          const std::vector<KoDbViewRepCutBody>& cut) {
        const KoDbObjectId id = testviews::make(&db, KoDbViewRep::kMerrow);
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
        EXPECT_EQ(viewRep.openStatus(), Vorn::eOk);
        if (viewRep.openStatus() != Vorn::eOk)
            return id;
        EXPECT_EQ(viewRep->impViewRep()->setExcludedCutBodies(excluded), Vorn::eOk);
        EXPECT_EQ(viewRep->impViewRep()->bodyManager()->setCutBodies(cut), Vorn::eOk);
        return id;
    }

    void useHost() { kotest::setMerrowServiceHost(&host); }

    // A name in the test's private folder, as UTF-8.
    std::string file(const std::string& name) const { return win::toUtf8(path(name)); }

    // The library's calls of one operation, by their arguments.
    static std::vector<std::string> callsOf(const std::string& operation) {
        std::vector<std::string> found;
        for (const kotest::VizorraCall& call : kotest::vizorraCalls())
            if (call.operation == operation)
                found.push_back(call.arguments);
        return found;
    }

    KoDbDatabase db;
    std::unique_ptr<KoDvViewComputeImpl> computation;
    VZR::Vizorra* library = nullptr;
    kotest::ScriptedServiceHost host;
};
