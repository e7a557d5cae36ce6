#pragma once
// The implementation object of a drawing view, held by its view rep and filed
// with it: what the view shows (type, orientation, style, camera, scale),
// where it sits (layout, centre, rotation), what it is computed from (source
// type and source object, the server view) and how it relates to other views
// (its parent and the views derived from it, in the order they were made).
// It also holds the view's sketch manager, body manager and logical structure.
//
// Reading needs the view rep open; every setter needs it open for write,
// records the prior state for undo and answers eRefused otherwise.
//
// The static operations take a view rep's id and open it themselves (for
// read to ask, for write to set): eNullObject for a null id, else the open's
// status when it fails.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint3d.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoDbOccurrencePath.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepBodyManager.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepLogical.h"
#include "velmirobj/KoRxSketchManager.h"

#include <cstdint>
#include <vector>

class KoDbImpViewRep {
public:
    explicit KoDbImpViewRep(KoDbViewRep& owner);
    KoDbImpViewRep(const KoDbImpViewRep&) = delete;
    KoDbImpViewRep& operator=(const KoDbImpViewRep&) = delete;

    KoDbViewRep::ViewType viewType() const { return mState.viewType; }
    Vorn::ErrorStatus setViewType(KoDbViewRep::ViewType type);
    KoDbViewRep::ViewOrientType viewOrientType() const { return mState.orientType; }
    Vorn::ErrorStatus setViewOrientType(KoDbViewRep::ViewOrientType type);
    KoDbViewRep::ViewStyleType viewStyleType() const { return mState.styleType; }
    Vorn::ErrorStatus setViewStyleType(KoDbViewRep::ViewStyleType type);
    bool inheritViewStyle() const { return mState.inheritStyle; }
    Vorn::ErrorStatus setInheritViewStyle(bool inherit);
    bool isShaded() const { return mState.shaded; }
    Vorn::ErrorStatus setIsShaded(bool shaded);

    KoDbViewRepCamera camera() const;
    Vorn::ErrorStatus setCamera(const KoGePoint3d& eye, const KoGePoint3d& target,
                                const KoGeVector3d& up);
    // On the layout, in the drawing's units.
    const KoGePoint3d& center() const { return mState.center; }
    Vorn::ErrorStatus setCenter(const KoGePoint3d& center);
    double rotationAngle() const { return mState.rotation; }
    Vorn::ErrorStatus setRotationAngle(double angle);

    // The view's scale and its named scale (null when none). The stand-in
    // keeps only the view's own scale, so both forms of the flag answer it.
    double scale(bool converted) const;
    KoDbObjectId scaleId(bool converted) const;
    // eRefused for a scale that is not a positive finite number.
    Vorn::ErrorStatus setScale(const KoDbObjectId& scaleId, double scale);
    bool inheritScale() const { return mState.inheritScale; }
    Vorn::ErrorStatus setInheritScale(bool inherit);

    const KoString& label() const { return mState.label; }
    Vorn::ErrorStatus setLabel(const KoString& label);
    bool labelVisibility() const { return mState.labelVisible; }
    Vorn::ErrorStatus setLabelVisibility(bool visible);
    std::int32_t dpiResolutionType() const { return mState.dpiResolutionType; }
    Vorn::ErrorStatus setDpiResolutionType(std::int32_t type);
    std::int32_t projectionType() const { return mState.projectionType; }
    Vorn::ErrorStatus setProjectionType(std::int32_t type);

    KoDbObjectId layoutId() const { return id(mState.layout); }
    KoDbViewRep::SourceType sourceType() const { return mState.sourceType; }
    Vorn::ErrorStatus setSourceType(KoDbViewRep::SourceType type);
    // The source object (a KoDbViewRepBriskenSource for a model file).
    KoDbObjectId getSourceId() const { return id(mState.source); }
    Vorn::ErrorStatus setSourceId(const KoDbObjectId& sourceId);
    // The selection set of a model-space view that shows part of the model.
    KoDbObjectId selSetObjId() const { return id(mState.selSet); }
    Vorn::ErrorStatus setSelSetObjId(const KoDbObjectId& selSetId);

    std::uint64_t briskenDrawingViewId() const { return mState.serverView; }
    Vorn::ErrorStatus setBriskenDrawingViewId(std::uint64_t viewId);
    std::uint32_t briskenSheetId() const { return mState.serverSheet; }
    Vorn::ErrorStatus setBriskenSheetId(std::uint32_t sheetId);

    // The parent view rep as stored (null for none) and the children in the
    // order they were made, as stored: a drawing file may link views in a
    // cycle, and the library reports such links as they are.
    KoDbObjectId parentViewRepId() const { return id(mState.parent); }
    const std::vector<KoDbHandle>& childViewRepHandles() const { return mState.children; }

    bool isDirtyBeforeLastSave() const { return mState.dirtyBeforeLastSave; }
    Vorn::ErrorStatus setDirtyBeforeLastSave(bool dirty);
    bool isUnresolved() const { return mState.unresolved; }
    Vorn::ErrorStatus setUnresolved(bool unresolved);

    // A KoDbViewRepSectionDefinition or KoDbViewRepDetailDefinition; null
    // for views that cut nothing.
    KoDbObjectId cutDefinition() const { return id(mState.cutDefinition); }
    bool hasCutDefinition() const { return !mState.cutDefinition.isNull(); }

    // The bodies the user left out of the view's section cut.
    const KoDbOccurrencePathSet& getExcludedCutBodies() const { return mState.excludedCutBodies; }
    Vorn::ErrorStatus setExcludedCutBodies(const KoDbOccurrencePathSet& paths);

    // Re-evaluates the constraints between the view's sketch geometry and its
    // edges after the edges changed. eRefused when the view rep is not open
    // for write; the stand-in keeps no constraint groups and records the call
    // (kotest::viewLibraryCalls).
    Vorn::ErrorStatus updateSketchConstraintGroups();

    KoRxSketchManager* getSketchManager() { return &mSketchManager; }
    const KoRxSketchManager* getSketchManager() const { return &mSketchManager; }
    KoDbViewRepBodyManager* bodyManager() { return &mBodyManager; }
    const KoDbViewRepBodyManager* bodyManager() const { return &mBodyManager; }
    KoDbViewRepLogical* logical() { return &mLogical; }
    const KoDbViewRepLogical* logical() const { return &mLogical; }

    static Vorn::ErrorStatus viewType(const KoDbObjectId& viewRepId, KoDbViewRep::ViewType& type);
    static Vorn::ErrorStatus inheritScale(const KoDbObjectId& viewRepId, bool& inherit);
    static Vorn::ErrorStatus setInheritScale(const KoDbObjectId& viewRepId, bool inherit);
    static Vorn::ErrorStatus isDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool& dirty);
    static Vorn::ErrorStatus setDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool dirty);

private:
    friend class KoDbViewRep;
    friend class KoDbViewRepHelper;
    friend class KoRxSketchManager;

    struct State {
        KoDbViewRep::ViewType viewType = KoDbViewRep::kBaseView;
        KoDbViewRep::ViewOrientType orientType{0};
        KoDbViewRep::ViewStyleType styleType{1};
        bool inheritStyle = false;
        bool shaded = false;
        KoGePoint3d eye{0.0, 0.0, 1.0};
        KoGePoint3d target;
        KoGeVector3d up{0.0, 1.0, 0.0};
        KoGePoint3d center;
        double rotation = 0.0;
        double scale = 1.0;
        KoDbHandle scaleId;
        bool inheritScale = false;
        KoString label;
        bool labelVisible = true;
        std::int32_t dpiResolutionType = 0;
        std::int32_t projectionType = 0;
        KoDbHandle layout;
        KoDbViewRep::SourceType sourceType = KoDbViewRep::kFile;
        KoDbHandle source;
        KoDbHandle selSet;
        std::uint64_t serverView = 0;
        std::uint32_t serverSheet = 0;
        KoDbHandle parent;
        std::vector<KoDbHandle> children;
        bool dirtyBeforeLastSave = false;
        bool unresolved = false;
        KoDbHandle cutDefinition;
        bool inSketchMode = false;
        KoDbOccurrencePathSet excludedCutBodies;
        // The sketch manager's block of sketch entities, its reference and
        // the sketch objects, all owned by the view rep.
        KoDbHandle sketchBlock;
        KoDbHandle sketchBlockReference;
        std::vector<KoDbHandle> sketches;
    };
    template <class Self, class Io>
    static void fields(Self& state, Io& io);
    // The values a drawing file may hold.
    static bool isValid(const State& state);

    KoDbObjectId id(KoDbHandle handle) const;
    template <class T>
    Vorn::ErrorStatus change(T& field, const T& value) {
        return mOwner.modify([&] { field = value; });
    }
    Vorn::ErrorStatus changeHandle(KoDbHandle& field, const KoDbObjectId& value);

    KoDbViewRep& mOwner;
    State mState;
    KoRxSketchManager mSketchManager;
    KoDbViewRepBodyManager mBodyManager;
    KoDbViewRepLogical mLogical;
};
