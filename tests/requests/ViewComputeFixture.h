#pragma once
// A view-compute request on views of the example bracket against the stand-in
// server: host view reps made from the server's own blocks, with the server's
// camera, linked as parent and children; section and detail sketches in a
// view's sketch; the request's forest from the given roots with all their
// descendants.

#include "RequestFixture.h"

#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbCircle.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbPolyline.h"
#include "requests/KoCvViewComputeRequest.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoRxSymbolSketch.h"
#include "velmirobj/testing.h"

#include <cstring>
#include <sstream>

class WalkRequest : public KoCvViewComputeRequest {
public:
    std::vector<KoDbObjectId> roots;
    bool force = false;
    int serverUpdates = 0;
    std::function<void()> betweenPasses;

    int requestType() override { return kUpdateViewsRequest; }
    void collectViews() override {
        for (const KoDbObjectId& root : roots) {
            KoCvViewRepNode* node = KoCvViewRepNode::create(root);
            KoCvViewRepNode::addChildren(node);
            mForest.append(node);
        }
    }
    bool forceViewDirty() override { return force; }
    int updateOnServer(std::uint32_t) override {
        ++serverUpdates;
        if (betweenPasses)
            betweenPasses();
        return 0;
    }
};

class ViewComputeTest : public RequestTest {
protected:
    static constexpr int kEditViewSketch = 41;
    static constexpr int kEditDetailViewBoundary = 60;
    static constexpr int kUpdateConfigurations = 61;

    void SetUp() override {
        RequestTest::SetUp();
        database()->setInsunits(KoDbUnits::kMillimeters);
    }

    // A front view of the bracket (the fixture's server camera), its view
    // rep with that camera; clean on both sides.
    KoDbObjectId view(const KoDbObjectId& parent = KoDbObjectId::kNull,
                      KoDbViewRep::SourceType source = KoDbViewRep::kFile,
                      const std::wstring& model = {}) {
        std::vector<std::uint8_t> block;
        const ViewId server =
            serverView(model.empty() ? win::fromUtf8(mBracket.string()) : model, block);
        KoDbViewRepInfo info = testviews::info(database(), source, parent);
        info.setEye({30, -100, 20});
        info.setTarget({30, 20, 20});
        info.setUpVector({0, 0, 1});
        const KoDbObjectId id = testviews::make(info, block);
        EXPECT_EQ(drawings().setViewDirty(doc(), server, false), KoCv::eOk);
        return id;
    }

    // The server view's camera becomes the one given; it stays clean unless
    // told otherwise.
    void setServerCamera(const KoDbObjectId& viewRepId, const KoGePoint3d& eye,
                         const KoGePoint3d& target, const KoGeVector3d& up, bool dirty = false) {
        kobk::ViewData data;
        const ViewId server = serverIdOf(viewRepId);
        ASSERT_EQ(drawings().getDrawingViewDataById(doc(), server, false, data, nullptr),
                  KoCv::eOk);
        data.eye = eye;
        data.target = target;
        data.upDirection = up;
        ASSERT_EQ(drawings().editView(doc(), server, data, nullptr), KoCv::eOk);
        ASSERT_EQ(drawings().setViewDirty(doc(), server, dirty), KoCv::eOk);
    }

    static KoDbViewRepCamera cameraOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        EXPECT_EQ(viewRep.openStatus(), Vorn::eOk);
        return viewRep->impViewRep()->camera();
    }

    // A sketch of the kind in the parent's sketch defining the child, drawn
    // with the definition entity the shape fills (open for write in the
    // sketch block); its id.
    template <class Entity>
    KoDbObjectId addSketch(const KoDbObjectId& parent, KoRxClass* kind,
                           const std::function<void(Entity&)>& shape, const KoDbObjectId& child) {
        KoDbObjectId sketchId, entityId;
        {
            KoDbObjectPointer<KoDbViewRep> viewRep(parent, KoDbOpenMode::kForWrite);
            KoRxSketchManager* sketches = viewRep->impViewRep()->getSketchManager();
            EXPECT_EQ(sketches->create(kind, sketchId), Vorn::eOk);
            KoDbObjectPointer<KoDbBlockTableRecord> block(sketches->sketchBlockId(),
                                                          KoDbOpenMode::kForWrite);
            auto* entity = new Entity;
            EXPECT_EQ(block->appendKoDbEntity(entityId, entity), Vorn::eOk);
            shape(*entity);
            entity->close();
        }
        KoDbObjectPointer<KoRxSymbolSketch> sketch(sketchId, KoDbOpenMode::kForWrite);
        EXPECT_EQ(sketch->setDefinitionEntityId(entityId), Vorn::eOk);
        EXPECT_EQ(sketch->setChildViewId(child), Vorn::eOk);
        return sketchId;
    }

    // A section line in the front view's model space (millimetres) placed
    // by the offset, with vertex tags 11 and 12 and edge tag 21.
    static std::function<void(KoDbPolyline&)> sectionLine(const KoGeVector3d& offset) {
        return [offset](KoDbPolyline& line) {
            EXPECT_EQ(line.setVertices({KoGePoint3d(305, 200, 207) + offset,
                                        KoGePoint3d(345, 200, 207) + offset},
                                       false),
                      Vorn::eOk);
            EXPECT_EQ(line.setTags({11, 12}, {21}), Vorn::eOk);
        };
    }
    static std::function<void(KoDbCircle&)> detailBoundary(const KoGeVector3d& offset) {
        return [offset](KoDbCircle& circle) {
            EXPECT_EQ(circle.set(KoGePoint3d(300, 200, 200) + offset, {0, -1, 0}, 15), Vorn::eOk);
            EXPECT_EQ(circle.setTags({31}, {41}), Vorn::eOk);
        };
    }

    // The polyline's vertices as they are now.
    static std::vector<KoGePoint3d> verticesOf(const KoDbObjectId& sketchId) {
        KoDbObjectPointer<KoRxSymbolSketch> sketch(sketchId, KoDbOpenMode::kForRead);
        KoDbObjectPointer<KoDbPolyline> line(sketch->definitionEntityId(), KoDbOpenMode::kForRead);
        EXPECT_EQ(line.openStatus(), Vorn::eOk);
        return line->vertices();
    }

    // The view's block reference translation (the stand-in places blocks by
    // translation only).
    static KoGeVector3d blockOffsetOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        KoDbObjectPointer<KoDbBlockReference> reference(viewRep->viewBlockReference(),
                                                        KoDbOpenMode::kForRead);
        EXPECT_EQ(reference.openStatus(), Vorn::eOk);
        return reference->blockTransform().translation();
    }

    // The library's per-view calls of one view, in order.
    static std::vector<std::string> libraryCallsOf(const KoDbObjectId& viewRepId) {
        char handle[24];
        std::snprintf(handle, sizeof handle, " %llx",
                      static_cast<unsigned long long>(viewRepId.handle().value()));
        std::vector<std::string> calls;
        for (const std::string& call : kotest::viewLibraryCalls()) {
            const std::size_t space = call.find(' ');
            const std::string rest = call.substr(space);
            if (rest == handle || rest.rfind(std::string(handle) + ",", 0) == 0)
                calls.push_back(call.substr(0, space) + call.substr(space + std::strlen(handle)));
        }
        return calls;
    }

    // From here on the server's calls count.
    void markServerCalls() { mServerCallsBefore = kotest::serverCallLog().size(); }

    // The server views named second in the logged calls at the position
    // since the mark.
    std::vector<std::string> serverViewsCalled(int position) const {
        const std::string prefix = "dm " + std::to_string(position) + " ";
        std::vector<std::string> views;
        const std::vector<std::string> calls = kotest::serverCallLog();
        for (std::size_t i = mServerCallsBefore; i < calls.size(); ++i) {
            const std::string& call = calls[i];
            if (call.rfind(prefix, 0) != 0)
                continue;
            std::istringstream words(call.substr(prefix.size()));
            std::string document, view;
            words >> document >> view;
            views.push_back(view);
        }
        return views;
    }

    std::size_t mServerCallsBefore = 0;
};
