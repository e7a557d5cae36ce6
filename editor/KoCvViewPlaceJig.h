#pragma once
// The jig with which a command places its views on a layout: a preview
// follows the pointer; around a parent view it snaps to one of eight zones
// and joins the parent with a connector. Each click places one view; the
// placements go back to the command as {zone, point} pairs.

#include "editor/KoCvViewJig.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbObjectId.h"
#include "koge/KoGeLine3d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "velmirobj/KoCorvaneObj.h"
#include "velmirobj/KoDbViewRep.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class IKoCvViewPlaceJigOwner;
class KoCvViewDepthLine;
class KoCvViewPreview;
class KoCvViewPreviewHelper;
class KoDbDetailSymbol;
class KoDbEntity;
class KoDbPoint;
class KoDbSectionSymbol;
class KoDbViewRepCamera;
class KoDbViewRepInfo;

class KoCvViewPlaceJig : public KoCvViewJig {
public:
    enum Mode : unsigned {
        kBase = 0,
        kBaseProjected = 1,
        kProjected = 2,
        kSection = 3,
        kDetail = 4
    };
    enum StateBit : unsigned { kFinished = 0x1, kPreviewShown = 0x2, kOptionsRunning = 0x4 };
    enum Phase : unsigned {
        kNoDrag = 0,
        kBaseDrag = 1,
        kProjectedDrag = 2,
        kSectionDrag = 3,
        kDetailDrag = 4,
        kMoveDrag = 5,
        kMouseDrag = 6 // set by the command's mouse handling
    };

    // A view placed (or the parent it is placed beside): its centre on the
    // layout, its zone and the preview that shows it.
    class ViewPositionInfo {
    public:
        ViewPositionInfo(const KoGePoint3d& point, int zone);
        virtual ~ViewPositionInfo();
        ViewPositionInfo(const ViewPositionInfo&) = delete;
        ViewPositionInfo& operator=(const ViewPositionInfo&) = delete;

        KoGePoint3d point;
        int zone;
        std::unique_ptr<KoCvViewPreview> preview;
        KoDbExtents extents;
        bool shown = false; // its preview is on screen
    };
    using Placement = std::pair<KoCorvaneObj::ViewRepZoneType, KoGePoint3d>;

    // Without an owner the jig places nothing (a command that has no jig yet).
    explicit KoCvViewPlaceJig(IKoCvViewPlaceJigOwner* owner = nullptr, unsigned mode = kBase);
    ~KoCvViewPlaceJig() override;

    // 0 when the placement ended normally, -4 when cancelled or impossible.
    int run();
    // Appends one pair per placed view, in placement order; false for none.
    bool getProjectedViewPlacements(std::vector<Placement>& placements) const;
    // Erases and frees the previews and the helper; harmless a second time.
    void cleanup();

    // The zone of a point around the parent (-1 without one); orthogonal
    // zones snap the point onto the parent's centre line.
    int computeZone(KoGePoint3d& point) const;
    static int computeZone(KoGePoint3d& point, const KoDbExtents& parent,
                           const KoGePoint3d& parentPoint);

    // Where the preview (image) or the view's centre lies from the pointer.
    KoGeVector3d zoneOffset(int zone, bool image) const;
    // The zone's three offsets: the closest point to the origin of the line
    // through the parent's centre c (on paper) along d; the image centre of
    // the extents at scale s; the camera target's offset from r in the
    // camera's screen axes at scale s.
    void setZoneOffsets(int zone, const KoGePoint3d& parentCentre, const KoGeVector3d& direction,
                        const KoDbExtents& imageExtents, double scale,
                        const KoDbViewRepCamera& camera, const KoGePoint3d& reference);
    // The direction a projected view in the zone is aligned along.
    static KoGeVector3d alignmentDirection(int zone);
    // Zone offsets as setZoneOffsets writes them, the reference offset apart.
    void setAlignmentOffsets(int zone, const KoGePoint3d& parentCentre,
                             const KoGeVector3d& direction, const KoDbExtents& imageExtents,
                             double scale);
    void setReferenceOffset(int zone, const KoDbViewRepCamera& camera, const KoGePoint3d& reference,
                            double scale);

    // The paper and pixel size of a preview rendered from model-space
    // bodies: 1.2 times the view less its border offset, at the drawing's
    // resolution (a metric drawing's is per inch, so per millimetre here).
    // False, with nothing written, unless both pixel sides are within
    // 1..kMaxPreviewPixels, so no image buffer is made for a size that is
    // zero, negative, not finite or huge.
    static constexpr int kMaxPreviewPixels = 4096;
    struct ModelSpaceImageSize {
        double paperWidth = 0.0, paperHeight = 0.0;
        int pixelWidth = 0, pixelHeight = 0;
    };
    static bool modelSpaceImageSize(double width, double height, double borderOffset,
                                    int dpiResolution, int measurement, ModelSpaceImageSize& size);

    // Made once per drawing; un-erased when a former jig erased it.
    KoDbObjectId connectorLinetype();

    // The parent from its viewport: its extents, and its preview sized to it.
    bool initFromViewport(const KoDbObjectId& viewportId);
    void hideTransients() override;
    void showTransients() override;

    // Preview building: a preview (re)built for a zone as an image or a frame
    // of the view's paper size, and the zone offsets of its image.
    void buildPreview(KoCvViewPreview* preview, int zone, int previewType, bool useParentSize);
    void rebuildCurrentPreview(bool forceEmpty);
    // Every preview of the jig again, and the depth line; true when the depth
    // line is shown.
    bool refreshPreviews();
    bool computePreviewSize(int zone, double& width, double& height, KoDbViewRepCamera& camera);
    void computeZoneOffsets(int zone, const KoDbViewRepCamera& camera,
                            const KoDbExtents& imageExtents, const KoGePoint3d* reference);
    void computeMerrowZoneOffsets(int zone, const KoDbViewRepCamera& camera,
                                  const KoDbExtents& imageExtents);
    // Where a detail view's model edges start: the offset is worked out
    // when its preview is built.
    const KoGePoint3d& detailCentre() const { return mDetailCentre; }
    const KoGeVector3d& detailModelEdgeOffset() const { return mDetailModelEdgeOffset; }

    // Section and detail placement beside the parent, the depth line, and
    // the moving of a placed (or edited) view.
    // The section line from the symbol's points; false without a symbol or
    // with fewer than two points.
    bool initSectionLine(const KoDbSectionSymbol* symbol);
    DragStatus placeSection();
    DragStatus placeDetail();
    // The segment the depth line runs along, lengthened 5 % at both ends,
    // and the side it is shifted to; false without a segment of length.
    bool getDepthLinePoints(KoGePoint3d& start, KoGePoint3d& end, KoGeVector3d& offset) const;
    // True when the depth line is shown.
    bool updateDepthLine();
    // The detail symbol's model edge follows the detail view's position.
    void updateDetailModelEdge();
    // The view's centre brought into its parent's paper; false without a
    // parent or when the view does not open.
    static bool alignmentPointInParent(const KoDbObjectId& viewRepId, KoGePoint3d& point);
    // The command's mouse handling: the hover state, and the drag of phase 6
    // (always false).
    bool onMouseMove(const KoGePoint3d& point, std::uint32_t hoverState);
    // The end of a mouse drag: the view moves by the vector.
    void moveViewBy(const KoGeVector3d& vector);
    bool onKey(unsigned key) override;
    bool keyTooltip(unsigned key, wchar_t* text, std::size_t size) override;

    // The command base's questions.
    virtual int runMove();
    virtual int sectionLinePointCount() const { return int(mSectionPoints.size()); }
    virtual const KoDbSectionSymbol* sectionSymbol() const;
    virtual bool previewModelExtents(KoGePoint3d& minimum, KoGePoint3d& maximum);

    // Set by the symbol commands and the editing command.
    KoDbEntity* viewSymbol() const { return mViewSymbol; }
    void setViewSymbol(KoDbEntity* symbol) { mViewSymbol = symbol; }
    void setDetailCentre(const KoGePoint3d& centre) { mDetailCentre = centre; }
    void setDragAnchor(const KoGePoint3d& anchor) { mDragAnchor = anchor; }
    void setPhase(unsigned phase) { mPhase = phase; }
    const std::vector<KoGePoint3d>& sectionPoints() const { return mSectionPoints; }
    bool alignFlag() const { return mAlignFlag; }
    bool isAlignmentAvailable() const { return mAlignmentAvailable; }
    const KoCvViewDepthLine* depthLine() const { return mDepthLine.get(); }

    // Host jig.
    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;
    int processInputPoint(const KoEdInputPoint& input, KoEdInputPointFilterResult& result) override;

    unsigned mode() const { return mMode; }
    // The highlighted copy of the placed view while its options prompt runs.
    KoCvViewPreview* highlightPreview() const { return mHighlightPreview.get(); }
    // The section state read from the view info at construction.
    bool constrainToFirst() const { return mConstrainToFirst; }
    bool directionLeft() const { return mDirectionLeft; }
    unsigned phase() const { return mPhase; }
    unsigned state() const { return mState; }
    int zone() const { return mZone; }
    KoCvViewPreview* currentPreview() const { return mCurrentPreview.get(); }
    ViewPositionInfo* parentPosition() const { return mParent.get(); }
    void setParentPosition(std::unique_ptr<ViewPositionInfo> parent);
    const std::vector<std::unique_ptr<ViewPositionInfo>>& placedViews() const { return mPlaced; }
    KoCvViewPreviewHelper* previewHelper() const { return mHelper.get(); }

private:
    // Base placement (modes 0 and 1).
    DragStatus runBase();
    DragStatus placeBaseStep();
    int promptType();
    void placeBaseView();
    int runViewOptions();
    // Database defaults, and a colour of its own when its layer is not shown.
    void prepareTransient(KoDbEntity* entity);
    // The keyword lists of the base and projected prompts (0: none); the
    // sampler sets the same as the step that started the drag.
    unsigned baseKeywordList() const;
    unsigned projectedKeywordList() const;
    int commandSourceType() const;
    void notifyViewPlaced() const;
    // Phase 2: a typed distance is measured from the parent's centre along
    // the pointer; other typed text keeps the point on the zone's axis.
    // Without the zone's axis, other text changes nothing.
    void applyTypedInput(KoGePoint3d& point, bool alongZoneAxis = true);
    // The host's acquisition compared with the last sampled point.
    DragStatus settleSample(DragStatus acquired);

    int placeProjectedStep();
    DragStatus dragPhase(unsigned phase);
    void ensureEntities();
    void showPreview(KoCvViewPreview* preview, int mode);
    void erasePreview(KoCvViewPreview* preview);
    void erasePosition(ViewPositionInfo& position);
    void releaseLinetype();

    // Preview building.
    KoDbViewRep::SourceType sourceType() const;
    // Only a preview on screen is drawn again.
    void redrawIfShown(KoCvViewPreview* preview);
    // Drawing units per server unit of the document's drawing (never 0).
    double unitFactor() const;
    bool buildHelperImage(KoCvViewPreview& preview, int zone, double width, double height,
                          const KoDbViewRepCamera& camera);
    bool buildModelSpaceImage(KoCvViewPreview& preview, int zone, double width, double height,
                              const KoDbViewRepCamera& camera);
    // The bodies a model-space preview renders, from the server through the
    // helper's preview view brought in step for the zone; false for none.
    bool prepareBodies(int zone, KoDbObjectIdArray& bodies);
    // The reference point of the new view for the zone; false when the
    // reference offset is not to be written.
    bool zoneReference(int zone, const KoDbViewRepInfo& base, const KoDbViewRepCamera& camera,
                       KoGePoint3d& reference) const;
    KoGeVector3d zoneAlignmentDirection(int zone) const;

    // Section, detail and move steps.
    // The view symbol as a section or detail symbol; null when it is not one.
    KoDbSectionSymbol* sectionSymbolEntity() const;
    KoDbDetailSymbol* detailSymbol() const;
    // Connector from the given point, current point on the parent (the
    // origin without one).
    void startAtParent(const KoGePoint3d& connectorStart);
    // Zone 0 and an empty frame-less current preview.
    void resetCurrentPreview();
    // A drag with ortho and object snaps off and the point filter on.
    DragStatus filteredDrag(unsigned phase);
    // A placed view at the point that takes over the current preview.
    ViewPositionInfo& placeView(const KoGePoint3d& point, int zone);
    // The sampler of modes 3 and 4 and of phase 5: the acquisition's status.
    DragStatus samplePlacedView();
    bool recomputeConstraint(const KoGePoint3d& point, KoGeLine3d& line, bool& first) const;
    // The slide line again for the point; with the align flag the point goes
    // onto it and the viewing side follows. The zone: 1 beside the parent, 0
    // over it.
    int slideSectionPoint(KoGePoint3d& point);
    void updateSectionPreview(KoCvViewPreview& preview);
    bool sectionStateChanged() const;
    // The preview for the zone, or empty in zone 0; built zone := zone.
    void rebuildSectionPreview(KoCvViewPreview& preview);
    // The view info, the preview (through rebuild) and the symbol take the
    // current section state, which becomes the applied one.
    void applySectionState(const std::function<void()>& rebuild);
    void updateDetailPreview(KoCvViewPreview& preview);
    // Onto the section view's slide line or the moved view's alignment line
    // while aligned; a section view without parent is left alone.
    void filterPlacedViewPoint(KoGePoint3d& point);
    void eraseDepthLine();
    ViewPositionInfo* moveTarget() const;
    void moveDetailModelEdge(const KoGeVector3d& delta);
    void movePositionTo(ViewPositionInfo& target, const KoGePoint3d& point);
    void prepareMoveAlignment();

    IKoCvViewPlaceJigOwner* mJigOwner;
    std::unique_ptr<KoCvViewPreview> mCurrentPreview;
    int mBuiltZone = 0;
    int mPreviewType = 0;
    std::unique_ptr<KoCvViewPreviewHelper> mHelper;
    KoGePoint3d mCurrentPoint;
    int mZone = 0;
    int mLastZone = -1;
    unsigned mMode;
    KoDbObjectId mConnectorLinetype;
    bool mLinetypeOwned = false; // made or un-erased by this jig
    unsigned mState = 0;
    unsigned mPhase = kNoDrag;
    std::unique_ptr<ViewPositionInfo> mParent;
    std::vector<std::unique_ptr<ViewPositionInfo>> mPlaced;
    KoDbViewRepInfo* mViewInfo = nullptr;
    std::map<int, KoGeVector3d> mAlignmentOffsets, mReferenceOffsets, mImageCentreOffsets;
    bool mZoneChanged = false;
    std::unique_ptr<KoDbPoint> mJigEntity;
    std::unique_ptr<KoCvViewPreview> mHighlightPreview;
    bool mTransientsHidden = false;
    bool mConstrainToFirst = false;
    bool mDirectionLeft = false;
    bool mAppliedConstrainToFirst = true;
    bool mAppliedDirectionLeft = true;

    // Section, detail and move state.
    KoDbEntity* mViewSymbol = nullptr; // not owned
    std::vector<KoGePoint3d> mSectionPoints;
    KoGePoint3d mFirstSectionPoint, mLastSectionPoint;
    KoGeVector3d mFirstSegmentDirection, mLastSegmentDirection;
    KoGeLine3d mConstraintLine;
    // With the two applied flags: the section state the current preview was
    // built for.
    KoGeLine3d mAppliedConstraintLine;
    std::unique_ptr<KoCvViewDepthLine> mDepthLine;
    bool mAlignFlag = true;
    bool mAlignmentAvailable = false;
    KoGeLine3d mAlignmentLine;
    KoGePoint3d mDetailCentre;
    KoGeVector3d mDetailModelEdgeOffset;
    KoGePoint3d mDragAnchor;
};
