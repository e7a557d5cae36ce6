#pragma once
// One server drawing document: its sheets and views with everything the
// module sets on them. A plain value, so a transaction keeps a copy to go
// back to.

#include "requests/kobk/ViewData.h"
#include "server/kobk/ListRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ServerCurveConstraint {
    std::uint64_t value = 0;
    std::int32_t edgeId = 0;
    std::vector<std::uint8_t> curveRecord; // the edge's curve record as it was sent
    std::uint8_t status = 0;
};

struct ServerView {
    std::uint64_t id = 0;
    std::uint32_t sheet = 0;
    std::uint64_t parent = 0;
    kobk::ViewData data;
    bool dirty = false;
    std::uint64_t alignedTo = 0;
    bool alignmentFlag = false;
    // Sketch id -> its geometry record as sent.
    std::map<std::uint32_t, std::vector<std::uint8_t>> sketches;
    std::map<std::int32_t, ServerCurveConstraint> constraints;
    std::vector<std::pair<std::int32_t, std::int32_t>> faceIds;
    std::map<std::uint64_t, std::uint8_t> participation;
    bool cutterReversed = false;
    kobk::IdList hiddenLineBodies;
    bool bodyOverridesDirty = true;
    kobk::PointList boundary;
    std::int32_t fenceType = 0;
    // When its model file was last computed into the view.
    std::int64_t modelTime = 0;
};

struct ServerDocument {
    static constexpr std::int32_t kCurrentVersion = 18;

    std::uint32_t id = 0;
    std::wstring name;
    std::int32_t version = kCurrentVersion;
    std::uint64_t revision = 1;
    bool hostDrawing = false;
    bool dirty = false;
    bool manualUpdate = false;
    // Bits 0-2 inverted standard flags, bit 3 current, bit 4 manual update.
    std::uint32_t standard = 1u << 3;
    std::uint32_t activeSheet = 0;
    std::map<std::uint32_t, std::wstring> sheets;
    std::map<std::uint64_t, ServerView> views;
    std::wstring bodyFile; // the loaded model-space body file; empty when none
    bool modelSpaceDirty = false;
    // The selection sets of partial model-space views, by the set's handle:
    // the handles of the objects selected. A view of the body file shows
    // only the set that its design view names.
    std::map<std::uint64_t, kobk::IdList> selectionSets;
    std::wstring occurrenceInfo;
    std::wstring redirections;
    std::uint32_t nextSheet = 1;
    std::uint64_t nextView = 1;
    std::uint32_t nextSketch = 1;
    std::int32_t nextConstraint = 1;

    ServerView* findView(std::uint64_t view);
    // The views of a sheet, in id order.
    std::vector<std::uint64_t> viewsOf(std::uint32_t sheet) const;
    // The view and every view projected from it, parents first.
    std::vector<std::uint64_t> withDescendants(std::uint64_t view) const;
    // The selection set a view shows, or null: a view of the loaded body
    // file whose design view is the decimal handle of one of the sets.
    const kobk::IdList* selectionOf(const ServerView& view) const;
};
