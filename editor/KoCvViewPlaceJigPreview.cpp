// The previews the place jig builds: their paper size before the view
// exists, and an image of the view from the preview helper (model files,
// cloud designs) or rendered here from model-space bodies, else a frame.

#include "editor/KoCvViewPlaceJig.h"

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "editor/KoCvViewEditorImpl.h"
#include "editor/KoCvViewPreview.h"
#include "editor/KoCvViewPreviewHelper.h"
#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdColorSettings.h"
#include "kocore/KoGsFunctions.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoGiImageBGRA32.h"
#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvLongOperationScope.h"
#include "velmirobj/KoCvImageUtil.h"
#include "velmirobj/KoDbViewRepBodyManagerUtil.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <cmath>
#include <optional>

namespace {

// The first image preview of a model file or cloud design in the process,
// and the first model-space one, tell the hosts of long work.
bool gFirstImagePreview = true;
bool gFirstModelSpacePreview = true;

// Opens a long-operation scope for the first caller with a given flag and holds it until this
// object dies. The flag is cleared at once, so later builds get no scope even if the first one
// fails.
class FirstLongWork {
public:
    explicit FirstLongWork(bool& first) {
        if (first) {
            first = false;
            mScope.emplace();
        }
    }

private:
    std::optional<KoCvLongOperationScope> mScope;
};

// Eye, target and up vector are all zero: the starting value until a size query or the helper
// supplies a real camera.
const KoDbViewRepCamera kZeroCamera({0, 0, 0}, {0, 0, 0}, {0, 0, 0});

// Scales about the origin, so a point (2, 3, 0) with factor 10 becomes (20, 30, 0).
KoGePoint3d scaled(const KoGePoint3d& point, double factor) {
    return KoGePoint3d::kOrigin + point.asVector() * factor;
}

// Zone 0 is even but not diagonal, so a test for even numbers would not do. prepareBodies uses the
// answer to decide whether sections are inherited.
bool isDiagonal(int zone) {
    return zone == 2 || zone == 4 || zone == 6 || zone == 8;
}

} // namespace

// Takes the border off, enlarges by a fifth and converts to pixels. Width 11 with border 1 gives
// 10 * 1.2 = 12, which at 100 dpi is 1200 pixels. On false the size is left untouched.
bool KoCvViewPlaceJig::modelSpaceImageSize(double width, double height, double borderOffset,
                                           int dpiResolution, int measurement,
                                           ModelSpaceImageSize& size) {
    const double paperWidth = (width - borderOffset) * 1.2;
    const double paperHeight = (height - borderOffset) * 1.2;
    int dpi = dpiResolution;
    // Turns dots per inch into dots per millimetre, cut to a whole number before it is multiplied:
    // 100 becomes 3, so 12 gives 36 pixels. A resolution of 25 or less becomes 0 and is refused
    // below.
    if (measurement == 1)
        dpi = static_cast<int>(dpi / 25.4);
    const double pixelWidth = dpi * paperWidth;
    const double pixelHeight = dpi * paperHeight;
    // Checked as doubles: a cast of a huge or NaN value to int is undefined.
    const auto fits = [](double pixels) {
        // The cast further down drops the fraction, so anything below the limit plus one still
        // ends at the limit. The lower bound guarantees at least one pixel.
        return std::isfinite(pixels) && pixels >= 1.0 && pixels < kMaxPreviewPixels + 1.0;
    };
    if (!fits(pixelWidth) || !fits(pixelHeight))
        return false;
    size.paperWidth = paperWidth;
    size.paperHeight = paperHeight;
    size.pixelWidth = static_cast<int>(pixelWidth);
    size.pixelHeight = static_cast<int>(pixelHeight);
    return true;
}

KoDbViewRep::SourceType KoCvViewPlaceJig::sourceType() const {
    // The editor's source takes precedence over the one in the view info, which counts only when
    // the jig has no owner.
    if (owner() != nullptr)
        return owner()->sourceType();
    return mViewInfo ? mViewInfo->sourceType() : KoDbViewRep::SourceType(0);
}

double KoCvViewPlaceJig::unitFactor() const {
    const KoDbDatabase* database = document() ? document()->database() : nullptr;
    if (database == nullptr && mViewInfo != nullptr)
        database = mViewInfo->database();
    // buildPreview divides by this factor, so a zero or non-finite value is replaced by 1.
    const double f = KoDbViewRepUtil::getUnitConversionFactor(database);
    return f != 0.0 && std::isfinite(f) ? f : 1.0;
}

// Works in order: find the paper size, try for an image if previewType is 1, fall back to a frame,
// then redraw if the preview is on screen. The size step also fills the camera that the image step
// needs.
void KoCvViewPlaceJig::buildPreview(KoCvViewPreview* preview, int zone, int previewType,
                                    bool useParentSize) {
    if (preview == nullptr || mViewInfo == nullptr)
        return;
    KoDbViewRepInfo& info = *mViewInfo;
    const KoDbViewRep::ViewType type = info.viewType();
    // A cut view's image needs its cut line or boundary: keep what is shown.
    if ((type == KoDbViewRep::kDetailView || type == KoDbViewRep::kSectionView) &&
        info.cutCurves().empty() && previewType == 1)
        return;
    const KoDbViewRep::SourceType source = sourceType();
    const KoDbViewRepInfo* base = mJigOwner ? mJigOwner->baseViewInfo() : nullptr;

    double w = 0.0, h = 0.0;
    KoDbViewRepCamera camera = kZeroCamera;
    bool sized = false;
    // The parent's stored extents come first and its preview's bounds stand in when they are
    // invalid. A zero width or height does not count as a size and leads on to the computed one.
    if (useParentSize && mParent) {
        KoDbExtents extents = mParent->extents;
        if (!extents.isValid() && mParent->preview)
            mParent->preview->bounds(extents);
        if (extents.isValid()) {
            w = extents.maxPoint().x - extents.minPoint().x;
            h = extents.maxPoint().y - extents.minPoint().y;
            preview->paperWidth = w;
            preview->paperHeight = h;
            sized = w != 0.0 && h != 0.0;
        }
    }
    if (!sized) {
        const bool serverBodies =
            KoDbViewRepUtil::needLoadBodiesFromBrk(type, info.parentViewRepId());
        KoDbObjectIdArray bodies;
        // The solid extents have to be set up before computePreviewSize, which reads them from the
        // jig's owner for both of these sources.
        if (source == KoDbViewRep::kModelSpace && serverBodies && mJigOwner) {
            if (prepareBodies(zone, bodies))
                mJigOwner->initSolidExtents(true, bodies);
        } else if (source == KoDbViewRep::kMerrow && serverBodies && mJigOwner) {
            if (mHelper) {
                // The result is ignored because prepareBodies reports false for a Merrow view info
                // even when it has done its work; the call is made for the preview view it creates
                // or refreshes.
                prepareBodies(zone, bodies);
                KoDbObjectId viewRepId = info.viewRepId();
                mJigOwner->cutBodyPrepared(viewRepId);
            }
            mJigOwner->initMerrowSolidExtents();
        }
        // On false the preview keeps the paper size it had.
        if (computePreviewSize(zone, w, h, camera)) {
            if (type == KoDbViewRep::kDetailView && source == KoDbViewRep::kMerrow) {
                const double ratio = owner() ? owner()->getScaleRatio() : 1.0;
                // The stored ratio keeps a rebuild from scaling again: width 10 with ratio 2
                // becomes 20, and the next build with ratio 2 leaves it at 20.
                if (preview->storedScaleRatio != ratio) {
                    preview->paperWidth *= ratio;
                    preview->paperHeight *= ratio;
                    preview->storedScaleRatio = ratio;
                }
            } else {
                preview->paperWidth = w;
                preview->paperHeight = h;
            }
            const int edges = info.detailViewModelEdgeType();
            if (type == KoDbViewRep::kDetailView && (edges == 1 || edges == 2) && base) {
                // Only a file source has its camera target converted by the unit factor here; the
                // other sources use it as it is.
                const double f = source == KoDbViewRep::kFile
                                     ? KoDbViewRepUtil::getUnitConversionFactor(info.database())
                                     : 1.0;
                KoGePoint3d p = scaled(camera.target(), f);
                p.transformBy(KoDbViewRepUtil::viewModelSpaceToPaperSpaceXform(base->viewRepId()));
                // The vector from the camera target, seen on the base view's paper, to the
                // detail's centre; adding it to p gives mDetailCentre again.
                mDetailModelEdgeOffset = mDetailCentre - p;
            }
        }
    }

    bool built = false;
    if (previewType == 1) {
        // Cleared before the attempt and set again below if no image comes of it, so a preview
        // does not show a frame over its image.
        preview->displayFlags &= ~KoCvViewPreview::kFrame;
        if (source == KoDbViewRep::kFile || source == KoDbViewRep::kMerrow)
            built = buildHelperImage(*preview, zone, w, h, camera);
        else if (source == KoDbViewRep::kModelSpace)
            built = buildModelSpaceImage(*preview, zone, w, h, camera);
    }
    // buildHelperImage works out zone offsets for its own sources, but buildModelSpaceImage does
    // not, so they are done here, whether or not an image was built. The camera is divided by the
    // unit factor first.
    if (!useParentSize && source == KoDbViewRep::kModelSpace && base) {
        const double f = unitFactor();
        const KoDbViewRepCamera serverCamera(scaled(camera.eye(), 1.0 / f),
                                             scaled(camera.target(), 1.0 / f), camera.upVector());
        // Extents shrunk to a single point at the origin: they add no width or height to the
        // offsets.
        KoDbExtents centred;
        centred.set(KoGePoint3d::kOrigin, KoGePoint3d::kOrigin);
        computeZoneOffsets(zone, serverCamera, centred, nullptr);
    }
    // Reached for a plain frame request as well as for a failed image. The old image is dropped so
    // that it does not linger under the frame.
    if (!built) {
        preview->clearImage();
        preview->displayFlags |= KoCvViewPreview::kFrame;
    }
    redrawIfShown(preview);
}

// Looks up which of the jig's previews this is and uses that one's own visibility. A preview the
// jig does not hold counts as not shown, and hidden transients suppress the redraw in all cases.
void KoCvViewPlaceJig::redrawIfShown(KoCvViewPreview* preview) {
    bool shown = preview == mCurrentPreview.get() && (mState & kPreviewShown);
    if (mParent && preview == mParent->preview.get())
        shown = mParent->shown;
    for (const auto& placed : mPlaced)
        if (preview == placed->preview.get())
            shown = placed->shown;
    // The highlight is on screen while the options prompt runs.
    if (mHighlightPreview && preview == mHighlightPreview.get())
        shown = (mState & kOptionsRunning) != 0;
    if (shown && !mTransientsHidden)
        updateTransient(preview);
}

// Gets the image as a file from the helper, converts it, and sizes the preview from the extents
// that come back. On false the caller draws a frame instead.
bool KoCvViewPlaceJig::buildHelperImage(KoCvViewPreview& preview, int zone, double w, double h,
                                        const KoDbViewRepCamera& camera) {
    KoDbViewRepInfo& info = *mViewInfo;
    int dpi = info.dpiResolutionType();
    double resolution = 0.0;
    KoDbViewRepUtil::adjustDPIBaseonPlotSettings(info.database(), info.layoutId(),
                                                 info.dpiResolutionType(), dpi, resolution);
    // Stays alive to the end of the function, so it spans both the helper's work and the image
    // conversion.
    const FirstLongWork longWork(gFirstImagePreview);
    // The jig makes its helper and only its clean-up lets it go: a helper
    // made again here would leave a server preview view behind the clean-up.
    if (!mHelper)
        return false;
    const std::uint32_t colour = koedGetCurrentColors().layoutBackground;
    // Only a Merrow source passes its computed camera on; for the others the helper starts from
    // the zero camera. The zone offsets below use the computed camera, not this copy.
    KoDbViewRepCamera request = sourceType() == KoDbViewRep::kMerrow ? camera : kZeroCamera;
    const double o = KoDbViewRepUtil::getViewBorderOffset(info.layoutId());
    // Set before the request so that a failure further down still leaves a paper size for the
    // frame. On success the image size is replaced by the one from the extents.
    preview.paperWidth = w;
    preview.paperHeight = h;
    preview.imageWidth = w - o;
    preview.imageHeight = h - o;

    KoString path;
    KoDbExtents extents;
    if (!mHelper->getPreviewImage(&info, zone, colour, dpi, path, request, extents))
        return false;
    KoGiImageBGRA32 image;
    if (!KoCvImageUtil::convertImageToBGRA(path, image))
        return false;
    preview.setImage(image);
    // Takes model extents to paper units. An extent 4 wide with unit factor 25.4 and scale 0.5
    // gives 4 * 12.7 = 50.8.
    const double k = KoDbViewRepUtil::getUnitConversionFactor(info.database()) * info.scale();
    preview.imageWidth = (extents.maxPoint().x - extents.minPoint().x) * k;
    preview.imageHeight = (extents.maxPoint().y - extents.minPoint().y) * k;
    // A flat extent would give the image a zero side, so 1 is used instead. The paper then takes
    // the image's size, replacing the computed one.
    if (info.sourceType() == KoDbViewRep::kMerrow) {
        if (preview.imageWidth == 0.0)
            preview.imageWidth = 1.0;
        if (preview.imageHeight == 0.0)
            preview.imageHeight = 1.0;
        preview.paperWidth = preview.imageWidth;
        preview.paperHeight = preview.imageHeight;
    }
    // The base view's source, not this view's, picks the offset calculation. Without a base view
    // the offsets are left as they are.
    if (const KoDbViewRepInfo* base = mJigOwner ? mJigOwner->baseViewInfo() : nullptr) {
        if (base->sourceType() == KoDbViewRep::kMerrow)
            computeMerrowZoneOffsets(zone, camera, extents);
        else
            computeZoneOffsets(zone, camera, extents, nullptr);
    }
    return true;
}

// Renders in this process instead of asking the helper for a file. The preview is changed only
// after the rendering has succeeded, so an early return leaves its old size in place.
bool KoCvViewPlaceJig::buildModelSpaceImage(KoCvViewPreview& preview, int zone, double w, double h,
                                            const KoDbViewRepCamera& camera) {
    KoDbViewRepInfo& info = *mViewInfo;
    const FirstLongWork longWork(gFirstModelSpacePreview);
    const double o = KoDbViewRepUtil::getViewBorderOffset(info.layoutId());
    const int measurement = info.database() ? info.database()->measurement() : 0;
    ModelSpaceImageSize size;
    if (!modelSpaceImageSize(w, h, o, info.dpiResolutionType(), measurement, size))
        return false;
    KoDbObjectIdArray bodies;
    bool partial = false;
    // A partial view brings its own list of entities; otherwise the list is collected from the
    // whole database.
    info.getPartialMSView(partial, bodies);
    if (!partial) {
        bodies.removeAll();
        KoCvImageUtil::collectEntitiesToPreview(info.database(), bodies);
    }
    // Bodies from the server replace either list. The return value can be ignored, because a
    // failure that leaves the list empty is caught by the test below.
    if (KoDbViewRepUtil::needLoadBodiesFromBrk(info.viewType(), info.parentViewRepId())) {
        bodies.removeAll();
        prepareBodies(zone, bodies);
    }
    // The scale is a divisor further down. Writing the test as !(s > 0.0) turns away NaN as well
    // as zero and negative values.
    const double s = info.scale();
    if (bodies.isEmpty() || kogsGetGsManager(nullptr) == nullptr || !(s > 0.0))
        return false;
    KoGiImageBGRA32 image;
    // Paper size over scale gives the model area to render: 12 on paper at scale 0.5 covers 24 in
    // the model.
    if (KoDbViewRepUtil::generateImageForModelSpace(image, bodies, size.paperWidth / s,
                                                    size.paperHeight / s, camera, size.pixelWidth,
                                                    size.pixelHeight) != Vorn::eOk)
        return false;
    preview.setImage(image);
    // Takes the enlarged, borderless size, so the paper matches the rendered picture and not the w
    // and h that were passed in.
    preview.paperWidth = preview.imageWidth = size.paperWidth;
    preview.paperHeight = preview.imageHeight = size.paperHeight;
    preview.borderOffset = o;
    return true;
}

// Brings the helper's preview view up to date for the zone, then collects the bodies to render.
// True means that at least one body was delivered.
bool KoCvViewPlaceJig::prepareBodies(int zone, KoDbObjectIdArray& bodies) {
    if (mViewInfo == nullptr || mViewInfo->database() == nullptr || !mHelper)
        return false;
    KoDbViewRepInfo& info = *mViewInfo;
    KoCvViewPreviewHelper& helper = *mHelper;
    bool changed = true;
    // The zone goes into the view info first, since the helper creates or refreshes its view from
    // that info.
    info.setProjectedViewZoneType(KoCorvaneObj::ViewRepZoneType(zone));
    // A missing view is created and an existing one refreshed. If the helper already reports a
    // change, the refresh is skipped and changed stays true.
    if (helper.previewViewId() == 0)
        helper.createPreviewView(&info);
    else if (!helper.viewChanged())
        changed = helper.refreshPreviewView(&info);
    if (helper.kind() == 2 && helper.previewViewId() != 0) {
        kobk::ViewData& data = helper.viewData();
        // Only diagonal zones inherit sections. The view is edited only when the flag really
        // differs, and that edit counts as a change for the steps below.
        if (data.hasFlag(kobk::ViewData::kInheritSections) != isDiagonal(zone)) {
            data.setFlag(kobk::ViewData::kInheritSections, isDiagonal(zone));
            helper.editPreviewView(helper.documentId());
            changed = true;
        }
    }
    if (changed) {
        helper.setViewChanged(false);
        if (!koIsMerrowDoc()) {
            // The server renders the bodies as the parent's overrides show them.
            KoCvBdrWrapper* record =
                KoCvBrkAppMgr::instance().bdrWrapper(info.database(), false, false);
            if (helper.previewViewId() == 0 || record == nullptr ||
                record->drawingDocumentId() == 0)
                return false;
            // A view without an id of its own yet takes the parent's configuration path. This
            // local hides the owner() method within the block.
            const KoDbObjectId& owner =
                info.viewRepId().isNull() ? info.parentViewRepId() : info.viewRepId();
            if (KoCvBrkAppMgr::instance().drawingMgr().dumpViewBodyOverrides(
                    record->drawingDocumentId(), helper.previewViewId(),
                    KoDbViewRepBodyManagerUtil::configurationPath(owner),
                    *KoCorvaneUtil::defaultQSKVersion()) != KoCv::eOk)
                return false;
        }
    }
    // For Merrow the work ends with the preview view; no bodies are handed back, so callers must
    // not read this false as a failure.
    if (info.sourceType() == KoDbViewRep::kMerrow)
        return false;
    // An empty list counts as a failure even if the call itself succeeded, and changed is passed
    // on as worked out above.
    return helper.renderBodies().getBodiesForRendering(KoDbObjectId::kNull, info.parentViewRepId(),
                                                       bodies, true, changed) == Vorn::eOk &&
           !bodies.isEmpty();
}

// forceEmpty matters only in zone 0; in any other zone the preview is built as usual.
void KoCvViewPlaceJig::rebuildCurrentPreview(bool forceEmpty) {
    if ((mPhase == kProjectedDrag || forceEmpty) && mZone == 0) {
        // A projected view has no image in the parent's centre.
        if (mCurrentPreview) {
            // Both the frame and the image go, so nothing is left to draw. buildPreview would not
            // do here, as it falls back to a frame.
            mCurrentPreview->displayFlags &= ~KoCvViewPreview::kFrame;
            mCurrentPreview->clearImage();
            redrawIfShown(mCurrentPreview.get());
        }
    } else {
        buildPreview(mCurrentPreview.get(), mZone, mPreviewType, false);
    }
    // Recorded in both branches, so a cleared centre also counts as built for its zone.
    mBuiltZone = mZone;
}

// Rebuilds the current preview, the parent, its highlight and the placed views. The parent goes
// before the highlight because a Merrow highlight copies its size. The result is that of
// updateDepthLine and says nothing about the builds.
bool KoCvViewPlaceJig::refreshPreviews() {
    rebuildCurrentPreview(false);
    // The current preview was built with mPreviewType, which runMove sets to 0 for a while; the
    // parent and the placed views follow the owner's setting.
    const int type = mJigOwner ? mJigOwner->previewDisplayType() : mPreviewType;
    if (mParent && mParent->preview) {
        buildPreview(mParent->preview.get(), mParent->zone, type, false);
        // buildPreview may just have given the parent a frame. While the options prompt runs the
        // highlight supplies it, so it is taken off again and the parent redrawn.
        if (mState & kOptionsRunning) {
            mParent->preview->displayFlags &= ~KoCvViewPreview::kFrame;
            redrawIfShown(mParent->preview.get());
        }
        // The highlight is a frame over the parent.
        if (mHighlightPreview) {
            buildPreview(mHighlightPreview.get(), mParent->zone, 0, false);
            if (sourceType() == KoDbViewRep::kMerrow) {
                mHighlightPreview->paperWidth = mParent->preview->paperWidth;
                mHighlightPreview->paperHeight = mParent->preview->paperHeight;
                // A second redraw is needed, since buildPreview drew the highlight before it had
                // the parent's size.
                redrawIfShown(mHighlightPreview.get());
            }
        }
    }
    for (const auto& placed : mPlaced)
        buildPreview(placed->preview.get(), placed->zone, type, false);
    return updateDepthLine();
}

// Has a query measure the view in model units, then converts to paper with scale and border. The
// camera the query settled on goes back to the caller.
bool KoCvViewPlaceJig::computePreviewSize(int zone, double& w, double& h,
                                          KoDbViewRepCamera& camera) {
    w = h = 1.0;
    if (mViewInfo == nullptr)
        return false;
    KoDbViewRepInfo& info = *mViewInfo;
    const KoDbViewRepInfo* base = mJigOwner ? mJigOwner->baseViewInfo() : nullptr;
    // Layout, file name and projected camera come from the base view when there is one, otherwise
    // from the view itself; scale and orientation are this view's own.
    const KoDbViewRepInfo& B = base ? *base : info;
    KoDbViewRep::ViewType t = info.viewType();
    // With a base view, anything that is neither a detail nor a section is measured as a
    // projection of that base.
    if (base && t != KoDbViewRep::kDetailView && t != KoDbViewRep::kSectionView)
        t = KoDbViewRep::kProjectedView;
    const KoDbViewRep::ViewOrientType o = info.viewOrientType();
    KoDbViewRepCamera local = t == KoDbViewRep::kProjectedView
                                  ? KoDbViewRepCamera(B.eye(), B.target(), B.upVector())
                                  : kZeroCamera;
    const int projection = info.projectionType() != 0 ? 1 : -1;
    const auto placed = KoCorvaneObj::ViewRepZoneType(zone);
    const KoDbViewRep::SourceType source = sourceType();

    if (source == KoDbViewRep::kFile) {
        KoCvViewSourceDocInfoQuery* query = owner() ? owner()->sourceDocInfoQuery() : nullptr;
        // Without a file name or a query, w and h stay at 1 and the function still succeeds: scale
        // 0.5 and border 0.25 give 0.75 for both sides.
        if (!B.fullFileName().empty() && query != nullptr) {
            if (t != KoDbViewRep::kProjectedView && mHelper)
                local = mHelper->camera();
            query->computeViewSize(B.layoutId(), t, o, w, h, placed, projection, &local);
            if (const KoCvPreviewInfoQuery* sized = query->previewInfoQuery())
                camera = KoDbViewRepCamera(sized->eye(), sized->target(), sized->upVector());
        }
    } else if ((source == KoDbViewRep::kMerrow || source == KoDbViewRep::kModelSpace) &&
               mJigOwner) {
        if (source == KoDbViewRep::kMerrow && info.viewType() == KoDbViewRep::kProjectedView)
            mJigOwner->syncMerrowCamera();
        KoCvViewSourceDocInfoQuery query(source);
        KoCvPreviewInfoQuery& sizing = *query.previewInfoQuery();
        const KoDbExtents& solids = mJigOwner->solidExtents();
        sizing.setModelExtents(solids.minPoint(), solids.maxPoint());
        // Orientation is tested before type, so a last or custom orientation also overrides the
        // base camera chosen above. Only then do sections and details take the helper's camera.
        if (o == KoDbViewRep::kLastOrient)
            local = mJigOwner->msCurrentCamera();
        else if (o == KoDbViewRep::kCustomOrient)
            local = KoDbViewRepCamera(info.eye(), info.target(), info.upVector());
        else if ((t == KoDbViewRep::kSectionView || t == KoDbViewRep::kDetailView) && mHelper)
            local = mHelper->camera();
        query.computeViewSize(B.layoutId(), t, o, w, h, placed, projection, &local);
        // No up: the size cannot be trusted, and the caller keeps its own.
        if (sizing.upVector().isZeroLength())
            return false;
        camera = KoDbViewRepCamera(sizing.eye(), sizing.target(), sizing.upVector());
        // For a custom orientation the camera that was worked out is also handed to the owner
        // together with the view info.
        if (o == KoDbViewRep::kCustomOrient && owner())
            owner()->setComputedViewRepCamera(info, camera);
    }
    const double border = KoDbViewRepUtil::getViewBorderOffset(info.layoutId());
    // The border is added after scaling, so it stays the same at every scale: 20 at scale 0.5 with
    // border 1 gives 11. modelSpaceImageSize takes the same border off again and is left with 10.
    w = w * info.scale() + border;
    h = h * info.scale() + border;
    return true;
}
