#pragma once
// Requests run end to end: a host drawing with its server document on the
// stand-in server (ViewRepServerFixture.h), the module's resource library
// attached as the numbered table so that every request type's display name
// reads "[id]", and the server manager's change definitions made from it.
// A recording request (support/RecordingRequest.h) shows which phases ran.

#include "ViewRepServerFixture.h"

#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbViewport.h"
#include "requests/KoCvRequest.h"
#include "requests/KoCvRequestMgr.h"
#include "requests/KoCvRequestType.h"
#include "support/ModuleResources.h"
#include "support/RecordingRequest.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class RequestTest : public ViewRepServerTest {
protected:
    void SetUp() override {
        ViewRepServerTest::SetUp();
        RecordingRequest::reset();
        mResources = std::make_unique<kotest::ModuleResources>(displayNameIds());
        ASSERT_TRUE(mResources->attached());
        // The definitions read their names from the library just attached.
        manager().changeDefinitions().clear();
        manager().changeDefinitions().registerAll();
        kodbHostApplicationServices()->setWorkingDatabase(database());
        mRequests.registerRequest(kMoveViewRequest, &RecordingRequest::create);
        KoCv::errorStack().clear();
    }

    void TearDown() override {
        mResources.reset();
        RecordingRequest::reset();
        ViewRepServerTest::TearDown();
    }

    // The display names of every request type and the status text 570.
    static std::vector<unsigned> displayNameIds() {
        std::vector<unsigned> ids{570};
        for (const KoCvRequestTypeEntry& entry : kKoCvRequestTypes)
            ids.push_back(entry.displayNameId);
        return ids;
    }

    // Runs the recording request (or the type's registered one) on the
    // drawing's server document.
    HRESULT runRecorded(KoCvRequestContext* context, std::uint32_t documentId = 0) {
        return mRequests.executeRequest(documentId ? documentId : doc(),
                                        RecordingRequest::script.type, context);
    }

    // Lines of the request layer's records, in order.
    static std::vector<int> requestRecordLines() {
        std::vector<int> lines;
        for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
            if (r.sourceFile && std::string(r.sourceFile) == "BdrBaseRequest")
                lines.push_back(r.line);
        return lines;
    }

    // A host object and a server sheet made inside a phase: the witnesses of
    // what the transactions keep or take back.
    struct Witnesses {
        KoDbObjectId hostObject;
        KoCvDrawingMgr::SheetId sheet = 0;
    };
    HRESULT makeWitnesses(Witnesses& made) {
        auto* viewport = new KoDbViewport;
        EXPECT_EQ(database()->addKoDbObject(made.hostObject, viewport), Vorn::eOk);
        viewport->close();
        EXPECT_EQ(drawings().createSheet(doc(), layout(mDocument, L"Layout1"), made.sheet, nullptr),
                  KoCv::eOk);
        return S_OK;
    }
    bool hostObjectKept(const Witnesses& made) const {
        KoDbObjectPointer<KoDbObject> object(made.hostObject, KoDbOpenMode::kForRead);
        return object.openStatus() == Vorn::eOk;
    }
    // Empties the error list (the server's answer for a missing sheet records).
    bool sheetKept(const Witnesses& made) const { return hasSheet(*mWrapper, made.sheet); }

    KoCvRequestMgr mRequests{&manager()};
    std::unique_ptr<kotest::ModuleResources> mResources;
};
