// The drawing manager's views: creation, edits, placement, camera and state.

#include "ServerDrawingManager.h"

#include "ServerRecords.h"
#include "ViewGeometry.h"

#include "geomentobj/KoViewFrame.h"
#include "geomentobj/KoViewImage.h"
#include "geomentobj/KoViewProjector.h"
#include "koge/KoGePoint2d.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ListRecords.h"
#include "server/kobk/ViewRecords.h"
#include "win/Utf16.h"

#include <algorithm>
#include <fstream>

namespace {

// The record may fail halfway with part of the data already filled in, so callers read into a
// local and store it only on success.
HRESULT readViewData(const VARIANT* record, kobk::ViewData& data) {
    return serverrecords::read(record, [&](kobk::ByteCursor& c) { kobk::readViewData(c, data); });
}

// VARIANT_TRUE is -1, not 1, so a C++ bool has to be translated and cannot just be assigned.
HRESULT writeBool(VARIANT_BOOL* out, bool value) {
    if (!out)
        return E_POINTER;
    *out = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The view's visible lines drawn over its extents on the sheet, in the
// image format the object library reads (geomentobj/KoViewImage.h).
HRESULT writeImage(const std::wstring& path, const KoModelFile& model, const KoViewCamera& camera,
                   ULONG colour, LONG resolution, const KoGePoint3d& minimum,
                   const KoGePoint3d& maximum) {
    std::vector<KoProjectedCurve> curves;
    // A failed projection returns before the file is written.
    if (KoViewProjector(camera).project(model.bodies, curves) != KoKernel::Status::kOk)
        return E_FAIL;
    const KoViewImage image =
        KoViewImage::render(curves, minimum, maximum, colour, static_cast<int>(resolution));
    return image.writeFile(win::toUtf8(path)) ? S_OK : E_FAIL;
}

} // namespace

// Reads the record into a local view, so a bad one leaves the document as it was. Unlike the other
// add methods it sets no parent.
HRESULT ServerDrawingManager::addBaseView(ULONG doc, ULONG sheet, const VARIANT* viewData,
                                          std::uint64_t* newView) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    ServerView view;
    view.sheet = sheet;
    if (const HRESULT read = readViewData(viewData, view.data); FAILED(read))
        return read;
    return addView(*document, std::move(view), newView);
}

HRESULT ServerDrawingManager::getDrawingViewDataById(ULONG doc, std::uint64_t view, VARIANT_BOOL,
                                                     VARIANT* viewData) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    return serverrecords::answer(viewData,
                                 [&](kobk::ByteCursor& c) { kobk::writeViewData(c, found->data); });
}

// Replaces the whole view data with the record, not single values. Sheet, parent, alignment and
// boundary lie outside the data and stay as they are.
HRESULT ServerDrawingManager::editView(ULONG doc, std::uint64_t view, const VARIANT* viewData) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    kobk::ViewData data;
    if (const HRESULT read = readViewData(viewData, data); FAILED(read))
        return read;
    found->data = data;
    // The flag is what updateView looks for when it is called without ids; no blocks are emitted
    // here.
    found->dirty = true;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::editSectionView(ULONG doc, std::uint64_t view,
                                              const VARIANT* viewData) {
    return editView(doc, view, viewData);
}

// The fence outline is not part of this record; editDetailViewBoundary changes it.
HRESULT ServerDrawingManager::editDetailView(ULONG doc, std::uint64_t view,
                                             const VARIANT* viewData) {
    return editView(doc, view, viewData);
}

// Starts from a copy of the parent's data and sheet, then overrides what differs. A bad point or a
// zone that projectFrom refuses ends the call before a view is added.
HRESULT ServerDrawingManager::addProjectedView(ULONG doc, std::uint64_t parent, LONG zone,
                                               const VARIANT* point, std::uint64_t* newView) {
    ServerDocument* document = nullptr;
    ServerView* base = nullptr;
    if (const HRESULT hr = findView(doc, parent, document, base); FAILED(hr))
        return hr;
    KoGePoint3d position;
    if (const HRESULT read =
            serverrecords::read(point, [&](kobk::ByteCursor& c) { kobk::readPoint(c, position); });
        FAILED(read))
        return read;
    ServerView view;
    view.sheet = base->sheet;
    view.parent = parent;
    view.data = base->data;
    view.data.viewType = kobk::ViewEnums::kProjectedView;
    view.data.center = position;
    // Runs after the copy, the type and the centre are set, because it works on the new view's
    // data in place, with the parent's data and the zone as input.
    if (const HRESULT hr = viewgeometry::projectFrom(base->data, zone, view.data); FAILED(hr))
        return hr;
    // The parent is read only above this call, so nothing here depends on its pointer once the
    // document takes the new view.
    return addView(*document, std::move(view), newView);
}

// The parent only has to exist: the sheet comes from the caller and may differ from the parent's,
// and the data, view type included, comes from the record as it is.
HRESULT ServerDrawingManager::addSectionView(ULONG doc, std::uint64_t parent, ULONG sheet,
                                             const VARIANT* viewData, VARIANT_BOOL,
                                             std::uint64_t* newView) {
    ServerDocument* document = nullptr;
    ServerView* base = nullptr;
    if (const HRESULT hr = findView(doc, parent, document, base); FAILED(hr))
        return hr;
    ServerView view;
    view.sheet = sheet;
    view.parent = parent;
    if (const HRESULT read = readViewData(viewData, view.data); FAILED(read))
        return read;
    return addView(*document, std::move(view), newView);
}

// Takes the sheet from the parent, but the data from the record. Both records are read before the
// document is changed.
HRESULT ServerDrawingManager::addDetailView(ULONG doc, std::uint64_t parent,
                                            const VARIANT* viewData, const VARIANT* boundary,
                                            std::uint64_t* newView) {
    ServerDocument* document = nullptr;
    ServerView* base = nullptr;
    if (const HRESULT hr = findView(doc, parent, document, base); FAILED(hr))
        return hr;
    ServerView view;
    view.sheet = base->sheet;
    view.parent = parent;
    if (const HRESULT read = readViewData(viewData, view.data); FAILED(read))
        return read;
    // Here an empty VARIANT is an error, since emptyIsList is not passed: a detail view cannot be
    // added without a boundary record. editDetailViewBoundary does accept one.
    if (const HRESULT read = serverrecords::read(
            boundary, [&](kobk::ByteCursor& c) { kobk::readPointList(c, view.boundary); });
        FAILED(read))
        return read;
    // The fence type is held twice, in the view and in its data. editDetailViewBoundary writes
    // both as well, and a new place that sets one must set the other.
    view.fenceType = static_cast<std::int32_t>(view.data.detailFenceType);
    return addView(*document, std::move(view), newView);
}

HRESULT ServerDrawingManager::editDetailViewBoundary(ULONG doc, std::uint64_t view,
                                                     const VARIANT* boundary, double fenceType,
                                                     VARIANT_BOOL) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    kobk::PointList points;
    // With emptyIsList set, an empty VARIANT leaves the list empty, and the view's outline is then
    // cleared.
    if (const HRESULT read = serverrecords::read(
            boundary, [&](kobk::ByteCursor& c) { kobk::readPointList(c, points); }, true);
        FAILED(read))
        return read;
    // The type arrives as a double. Values below 0 or above 255 are refused before the view
    // changes, and the cast below drops a fraction, so 2.7 becomes 2.
    if (fenceType < 0 || fenceType > 255)
        return E_INVALIDARG;
    found->boundary = std::move(points);
    found->fenceType = static_cast<std::int32_t>(fenceType);
    found->data.detailFenceType = kobk::ViewEnums::EDetailViewFenceType(found->fenceType);
    found->dirty = true;
    touch(*document);
    return S_OK;
}

// Emits blocks for the views named, whether dirty or not. If views 3 and 5 are dirty, a call
// naming 4 emits only 4, while a call without ids emits 3 and 5.
HRESULT ServerDrawingManager::updateView(ULONG doc, const VARIANT* ids) {
    ServerDocument* document = findDocument(doc);
    if (!document)
        return E_INVALIDARG;
    kobk::IdList views;
    // An empty VARIANT and a record with no ids end alike, with an empty list, which then stands
    // for the dirty views.
    const HRESULT read = serverrecords::read(
        ids, [&](kobk::ByteCursor& c) { kobk::readIdList(c, views); }, true);
    if (FAILED(read))
        return read;
    // The views named, or else every dirty view of the document.
    if (views.empty())
        for (const auto& [id, view] : document->views)
            if (view.dirty)
                views.push_back(id);
    return emitBlocks(*document, views);
}

// Unlike the edits that only mark a view dirty, this emits the blocks at once, for the same ids
// that it turned.
HRESULT ServerDrawingManager::rotateView(ULONG doc, std::uint64_t view, double angle) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // The view and the views projected from it turn together.
    const std::vector<std::uint64_t> affected = document->withDescendants(view);
    // Ids that no longer lead to a view are skipped here, though the full list still goes to
    // emitBlocks.
    for (std::uint64_t id : affected)
        if (ServerView* turned = document->findView(id))
            viewgeometry::rotate(turned->data, angle);
    touch(*document);
    return emitBlocks(*document, affected);
}

// The record holds a 2D point, so the depth of the centre is kept: a view at (10, 20, 5) moved to
// (30, 40) ends at (30, 40, 5). The dirty flag stays as it was.
HRESULT ServerDrawingManager::moveView(ULONG doc, std::uint64_t view, const VARIANT* point) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    KoGePoint2d position;
    if (const HRESULT read = serverrecords::read(
            point, [&](kobk::ByteCursor& c) { kobk::readPoint2d(c, position); });
        FAILED(read))
        return read;
    found->data.center = {position.x, position.y, found->data.center.z};
    touch(*document);
    return S_OK;
}

// Takes a 3D point and so replaces the depth too, which moveView keeps. getViewCenterPoint gives
// back x and y only.
HRESULT ServerDrawingManager::setViewCenterPoint(ULONG doc, std::uint64_t view,
                                                 const VARIANT* point) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    KoGePoint3d centre;
    if (const HRESULT read =
            serverrecords::read(point, [&](kobk::ByteCursor& c) { kobk::readPoint(c, centre); });
        FAILED(read))
        return read;
    found->data.center = centre;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::getViewCenterPoint(ULONG doc, std::uint64_t view, VARIANT* point) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    const KoGePoint2d centre(found->data.center.x, found->data.center.y);
    return serverrecords::answer(point,
                                 [&](kobk::ByteCursor& c) { kobk::writePoint2d(c, centre); });
}

HRESULT ServerDrawingManager::breakViewAlignment(ULONG doc, std::uint64_t view) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // 0 stands for no alignment. The alignment flag keeps its last value until createViewAlignment
    // sets it again.
    found->alignedTo = 0;
    touch(*document);
    return S_OK;
}

// The link is one-way: it is stored on this view, and the other one is not changed.
HRESULT ServerDrawingManager::createViewAlignment(ULONG doc, std::uint64_t view,
                                                  std::uint64_t other, VARIANT_BOOL flag) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // A view cannot be aligned to itself or to an id the document does not hold. deleteView keeps
    // to the same rule by clearing links to the view it removes.
    if (other == view || !document->views.contains(other))
        return E_INVALIDARG;
    found->alignedTo = other;
    found->alignmentFlag = flag != VARIANT_FALSE;
    touch(*document);
    return S_OK;
}

HRESULT ServerDrawingManager::isViewDirty(ULONG doc, std::uint64_t view, VARIANT_BOOL* result) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    return writeBool(result, found->dirty);
}

// Changes only the flag. The document is not touched, as it is by the calls that change a view's
// content.
HRESULT ServerDrawingManager::setViewDirty(ULONG doc, std::uint64_t view, VARIANT_BOOL dirty) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    found->dirty = dirty != VARIANT_FALSE;
    return S_OK;
}

// Asks the model store about the file named in the view's data; the view's own geometry plays no
// part.
HRESULT ServerDrawingManager::isDrawingViewResolved(ULONG doc, std::uint64_t view,
                                                    VARIANT_BOOL* result) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    return writeBool(result, mModels.resolves(found->data.fullFileName));
}

// Removes the view and then clears the alignment of those that pointed to it, so that no link is
// left to an id that is gone.
HRESULT ServerDrawingManager::deleteView(ULONG doc, std::uint64_t view) {
    ServerDocument* document = findDocument(doc);
    if (!document || !document->findView(view))
        return E_INVALIDARG;
    document->eraseView(view);
    for (auto& [id, other] : document->views)
        if (other.alignedTo == view) {
            // Must come before the write, while the old link is still in the view: these views are
            // reached by walking the map, and the document has to hear of the change from here.
            document->willChange(id);
            other.alignedTo = 0;
        }
    touch(*document);
    return S_OK;
}

// Makes an independent copy on any sheet of the same document. The checks come first, so a refused
// call uses up no view id.
HRESULT ServerDrawingManager::copyView(ULONG doc, ULONG sheet, std::uint64_t view,
                                       std::uint64_t* newView) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    if (!newView)
        return E_POINTER;
    if (!document->sheets.contains(sheet))
        return E_INVALIDARG;
    // Takes over data, boundary, fence and hidden line bodies. With nextView at 9, copying view 4
    // gives view 9 and leaves nextView at 10.
    ServerView copy = *found;
    copy.id = document->nextView++;
    copy.sheet = sheet;
    // Without a parent the copy is no descendant of the original's parent, so rotateView on that
    // parent does not turn it.
    copy.parent = 0;
    copy.alignedTo = 0;
    // Marked dirty even if the original is not, so that the next updateView without ids includes
    // it.
    copy.dirty = true;
    *newView = copy.id;
    document->insertView(std::move(copy));
    touch(*document);
    return S_OK;
}

// The name is built from the id and not stored: view 12 is always VIEW12. The lookup only makes
// sure that the view exists.
HRESULT ServerDrawingManager::getViewName(ULONG doc, std::uint64_t view, BSTR* name) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    return serverrecords::answerText(name, L"VIEW" + std::to_wstring(view));
}

HRESULT ServerDrawingManager::isViewScaleFromBase(ULONG doc, std::uint64_t view,
                                                  VARIANT_BOOL* result) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // Both are needed: a view without a parent has no scale to inherit, even with the flag set.
    return writeBool(result,
                     found->parent != 0 && found->data.hasFlag(kobk::ViewData::kInheritScale));
}

HRESULT ServerDrawingManager::getViewScale(ULONG doc, std::uint64_t view, double* scale) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    if (!scale)
        return E_POINTER;
    *scale = found->data.scale;
    return S_OK;
}

HRESULT ServerDrawingManager::setShadedViewOption(ULONG colour, LONG resolution) {
    // Checked before either value is stored, so a refused call keeps the earlier colour as well as
    // the earlier resolution.
    if (resolution <= 0)
        return E_INVALIDARG;
    mShadedColour = colour;
    mShadedResolution = resolution;
    return S_OK;
}

// Runs as a chain in which each stage starts only if the one before succeeded: find the view, load
// its model, take the model's box, turn it into sheet extents, write the file. Every failure thus
// reaches the one place that fills in the message.
HRESULT ServerDrawingManager::createViewShadedImage(ULONG doc, std::uint64_t view, ULONG colour,
                                                    LONG resolution, BSTR imageFile,
                                                    VARIANT* extents, BSTR* message) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    // Borrowed from the model store, which is why it is not released here.
    const KoModelFile* model = nullptr;
    HRESULT hr = findView(doc, view, document, found);
    if (SUCCEEDED(hr))
        hr = mModels.load(found->data.fullFileName, &model);
    KoGePoint3d minimum, maximum;
    if (SUCCEEDED(hr))
        hr = viewgeometry::extents(*model, minimum, maximum);
    if (SUCCEEDED(hr)) {
        // The extents as the view shows them on the sheet: all eight corners
        // of the model's box, since two opposite ones say nothing in a turned view.
        const KoViewCamera camera{found->data.eye, found->data.target, found->data.upDirection,
                                  found->data.scale, found->data.center};
        const KoViewFrame frame(camera);
        // The loop overwrites minimum and maximum with sheet values, so the model's box is copied
        // first; otherwise later corners would be built from results.
        const KoGePoint3d low = minimum, high = maximum;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the number picks low or high on one axis: bit 0 for x, bit 1 for y, bit
            // 2 for z. Corner 5 is binary 101, so it takes high x, low y and high z.
            const KoGePoint3d p =
                frame.toView({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                              corner & 4 ? high.z : low.z});
            if (corner == 0) {
                // The first corner replaces the model's box outright; comparing against it would
                // mix model and sheet coordinates.
                minimum = maximum = p;
                continue;
            }
            // Only x and y are bounds; z is just that of the latest corner. Corners at (3, 8) and
            // (5, 2) give a minimum of (3, 2) and a maximum of (5, 8).
            minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y), p.z};
            maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y), p.z};
        }
        hr = writeImage(win::bstrToWide(imageFile), *model, camera, colour, resolution, minimum,
                        maximum);
    }
    if (FAILED(hr)) {
        // The result of this call is ignored on purpose of the return below: the caller gets the
        // code of the stage that failed, even if the message could not be delivered.
        serverrecords::answerText(message, L"No shaded image for view " + std::to_wstring(view));
        return hr;
    }
    // These extents are in sheet coordinates, those of getModelBBox in model coordinates, though
    // both records have the same form.
    return serverrecords::answer(extents, [&](kobk::ByteCursor& c) {
        kobk::writePoint(c, minimum);
        kobk::writePoint(c, maximum);
    });
}

// The view serves only to name the model file. Its camera and scale are not applied, so two views
// of one model give the same box.
HRESULT ServerDrawingManager::getModelBBox(ULONG doc, std::uint64_t view, VARIANT* extents) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    const KoModelFile* model = nullptr;
    HRESULT hr = findView(doc, view, document, found);
    if (SUCCEEDED(hr))
        hr = mModels.load(found->data.fullFileName, &model);
    KoGePoint3d minimum, maximum;
    if (SUCCEEDED(hr))
        hr = viewgeometry::extents(*model, minimum, maximum);
    if (FAILED(hr))
        return hr;
    return serverrecords::answer(extents, [&](kobk::ByteCursor& c) {
        kobk::writePoint(c, minimum);
        kobk::writePoint(c, maximum);
    });
}

HRESULT ServerDrawingManager::setViewCameraInfo(ULONG doc, std::uint64_t view, LONG orientation,
                                                const VARIANT* target, VARIANT* camera) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    KoGePoint3d point;
    if (const HRESULT read =
            serverrecords::read(target, [&](kobk::ByteCursor& c) { kobk::readPoint(c, point); });
        FAILED(read))
        return read;
    // Works directly on the stored view data, so the point is read and checked first.
    if (const HRESULT hr = viewgeometry::orient(orientation, point, found->data); FAILED(hr))
        return hr;
    found->dirty = true;
    touch(*document);
    // Returns the camera that orient worked out, in the order eye, target, up direction, so the
    // caller need not ask for it again.
    return serverrecords::answer(camera, [&](kobk::ByteCursor& c) {
        kobk::writePoint(c, found->data.eye);
        kobk::writePoint(c, found->data.target);
        kobk::writeVector(c, found->data.upDirection);
    });
}

HRESULT ServerDrawingManager::reverseSectionViewCutter(ULONG doc, std::uint64_t view,
                                                       VARIANT* reversed) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    // A toggle: calling it twice brings back the first state, so the caller learns the present one
    // from the reply.
    found->cutterReversed = !found->cutterReversed;
    found->dirty = true;
    touch(*document);
    // Written as 16 bits in the form of a VARIANT_BOOL, where true has all bits set.
    const std::uint16_t value = found->cutterReversed ? 0xFFFF : 0;
    return serverrecords::answer(reversed, [&](kobk::ByteCursor& c) { c.write(value); });
}

HRESULT ServerDrawingManager::setBodyHiddenLines(ULONG doc, std::uint64_t view, const VARIANT* ids,
                                                 VARIANT_BOOL first, VARIANT_BOOL second,
                                                 VARIANT* style) {
    ServerDocument* document = nullptr;
    ServerView* found = nullptr;
    if (const HRESULT hr = findView(doc, view, document, found); FAILED(hr))
        return hr;
    kobk::IdList bodies;
    if (const HRESULT read = serverrecords::read(
            ids, [&](kobk::ByteCursor& c) { kobk::readIdList(c, bodies); }, true);
        FAILED(read))
        return read;
    // The new list replaces the earlier one and is not added to it. An empty VARIANT clears it.
    found->hiddenLineBodies = std::move(bodies);
    // Showing hidden lines of some bodies turns a visible-only style (1) into
    // the style with hidden lines (2), and back when none are left.
    const bool show = first != VARIANT_FALSE || second != VARIANT_FALSE;
    // The two flags count alike, and an empty list gives style 1 whatever they say. With bodies
    // listed and both flags false neither branch applies, and the style stays as it was.
    if (show && !found->hiddenLineBodies.empty())
        found->data.viewStyle = kobk::ViewEnums::EViewStyle(2);
    else if (found->hiddenLineBodies.empty())
        found->data.viewStyle = kobk::ViewEnums::EViewStyle(1);
    found->dirty = true;
    touch(*document);
    const auto byte = static_cast<std::uint8_t>(found->data.viewStyle);
    return serverrecords::answer(style, [&](kobk::ByteCursor& c) { c.write(byte); });
}

// The id comes twice, as an argument and inside its record, and the two must agree. The document
// only has to exist; the id is not looked up among its views.
HRESULT ServerDrawingManager::sendIdAndPoint(ULONG doc, std::uint64_t id, const VARIANT* idRecord,
                                             const VARIANT* point, std::uint64_t* result) {
    if (!findDocument(doc))
        return E_INVALIDARG;
    std::uint64_t sentId = 0;
    KoGePoint3d position;
    HRESULT hr =
        serverrecords::read(idRecord, [&](kobk::ByteCursor& c) { kobk::readSingleId(c, sentId); });
    if (SUCCEEDED(hr))
        hr = serverrecords::read(point, [&](kobk::ByteCursor& c) { kobk::readPoint(c, position); });
    if (FAILED(hr) || sentId != id)
        return FAILED(hr) ? hr : E_INVALIDARG;
    if (!result)
        return E_POINTER;
    // Reached only when all arguments have passed. A second point sent for the same id replaces
    // the first.
    mIdPoints[id] = position;
    *result = id;
    return S_OK;
}
