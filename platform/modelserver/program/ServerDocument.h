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
    // The views made from this one, in id order; kept by ServerDocument.
    std::vector<std::uint64_t> children;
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

// A document's own fields, apart from its views: what a transaction keeps
// whole of the document as it began.
struct ServerDocumentFields {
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
};

// Views as they were at some moment, by id: no value for a view that was
// not there.
using ServerViewImages = std::map<std::uint64_t, std::optional<ServerView>>;

struct ServerDocument : ServerDocumentFields {
    std::map<std::uint64_t, ServerView> views;

    // A view found here may be changed by the caller: while a transaction
    // is open, it is kept as it was first.
    ServerView* findView(std::uint64_t view);
    // The views of a sheet, in id order.
    std::vector<std::uint64_t> viewsOf(std::uint32_t sheet) const;
    // The view and every view projected from it, parents first.
    std::vector<std::uint64_t> withDescendants(std::uint64_t view) const;
    // The selection set a view shows, or null: a view of the loaded body
    // file whose design view is the decimal handle of one of the sets.
    const kobk::IdList* selectionOf(const ServerView& view) const;

    // Views come and go through these, which keep each view's children.
    // A new view (with its id) has none yet and joins its parent's.
    ServerView& insertView(ServerView view);
    // Its children lose their parent.
    void eraseView(std::uint64_t view);
    // The views of a sheet; a view elsewhere keeps the id of a parent that went.
    void eraseViewsOf(std::uint32_t sheet);
    // The children of every view, from the parents (a document just read).
    void indexChildren();

    // Transactions keep only the views they touch, so their cost follows
    // those views, not the document's size. A view about to change that was
    // not found through findView is announced with willChange.
    void willChange(std::uint64_t view);
    // A transaction begins (inside any open one) or ends; the images it
    // kept of the views it touched, as they were when it began.
    void beginImages();
    ServerViewImages endImages();
    // Every open transaction is dropped, its images with it.
    void endAllImages() { mOpenImages.clear(); }
    // The views of the images as they are now.
    ServerViewImages imagesNow(const ServerViewImages& of) const;
    // Puts the fields and the views of the images back (a view without a
    // value goes).
    void restore(const ServerDocumentFields& fields, const ServerViewImages& images);

private:
    void forgetChild(std::uint64_t parent, std::uint64_t child);

    // One per open transaction, outermost first.
    std::vector<ServerViewImages> mOpenImages;
};
