#pragma once
// One drawing view of a layout, a database object filed with the drawing.
// What the view shows and where it comes from is its implementation object
// (KoDbImpViewRep); the view rep itself keeps what it put on the layout (the
// viewport, the border, the block of its curves) and what its action body
// knows of it (style, hatching, identifier, label, symbol, alignment). The
// stand-in folds the action body into the view rep.
//
// Every setter needs the view rep open for write and answers eRefused
// otherwise; the prior state is recorded for undo first.

#include "kodb/KoDbObject.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbBdrViewIdHolder.h"

#include <cstdint>
#include <memory>

class KoDbImpViewRep;
class KoRxSketchManager;

class KoDbViewRep : public KoDbObject, public KoDbBdrViewIdHolder {
public:
    enum SourceType : std::int32_t { kFile = 1, kMerrow = 2, kModelSpace = 3 };
    enum ViewType : std::int32_t {
        kBaseView = 0,
        kOtherView = 1,
        kDetailView = 2,
        kSectionView = 3,
        kProjectedView = 4,
    };
    // 0 to 21; 20 is a custom orientation.
    enum ViewOrientType : std::int32_t { kCustomOrient = 20, kLastOrient = 21 };
    // The server's hidden-line style byte, zero-extended.
    enum ViewStyleType : std::uint32_t {};

    KoDbViewRep();
    ~KoDbViewRep() override;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbImpViewRep* impViewRep() { return mImp.get(); }
    const KoDbImpViewRep* impViewRep() const { return mImp.get(); }

    // The server view and sheet the view stands for (0: none).
    std::uint64_t briskenDrawingViewId() const;
    Vorn::ErrorStatus setBriskenDrawingViewId(std::uint64_t viewId);
    std::uint64_t bdrViewId() const override { return briskenDrawingViewId(); }
    std::uint32_t bdrSheetId() const override;

    SourceType sourceType() const;
    ViewType viewType() const;
    KoDbObjectId layoutId() const;
    KoRxSketchManager* getSketchManager();
    const KoRxSketchManager* getSketchManager() const;

    // What the view put on its layout.
    KoDbObjectId viewportId() const { return id(mState.viewport); }
    KoDbObjectId viewBorderId() const { return id(mState.border); }
    // The block of the view's curves (KoDbViewEdge entities).
    KoDbObjectId viewBlockId() const { return id(mState.block); }
    // The reference (KoDbBlockReference) through which the layout shows
    // that block: its transform takes block coordinates onto the paper.
    KoDbObjectId viewBlockReference() const { return id(mState.blockReference); }

    // The view's camera, as its implementation holds it.
    Vorn::ErrorStatus camera(KoGePoint3d& eye, KoGePoint3d& target, KoGeVector3d& up) const;

    // Its action body: the view style, whether the cut is hatched, the
    // identifier ("A" of "SECTION A-A"), the label entity, the symbol in the
    // parent view that defines it, and whether it is aligned to its parent.
    KoDbObjectId viewStyleId() const { return id(mState.viewStyle); }
    Vorn::ErrorStatus setViewStyleId(const KoDbObjectId& styleId);
    bool showHatch() const { return mState.showHatch; }
    Vorn::ErrorStatus setShowHatch(bool show);
    const KoString& viewIdentifier() const { return mState.identifier; }
    Vorn::ErrorStatus setViewIdentifier(const KoString& identifier);
    KoDbObjectId viewLabelId() const { return id(mState.label); }
    Vorn::ErrorStatus setViewLabelId(const KoDbObjectId& labelId);
    KoDbObjectId viewSymbolId() const { return id(mState.symbol); }
    Vorn::ErrorStatus setViewSymbolId(const KoDbObjectId& symbolId);
    bool isAligned() const { return mState.aligned; }
    Vorn::ErrorStatus setAligned(bool aligned);
    // The alignment the view had to its parent when it was placed: 0 none,
    // 1 level with it (moved along x), 2 above or below it (along y). Until
    // one is set it follows the view's alignment: 0 when not aligned, else by
    // the side of the parent it lies on. Kept in memory only.
    std::int32_t getOriginalAlignmentType() const;
    void setOriginalAlignmentType(std::int32_t type) { mOriginalAlignment = type; }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    friend class KoDbViewRepHelper;

    struct State {
        KoDbHandle viewport;
        KoDbHandle border;
        KoDbHandle block;
        KoDbHandle viewStyle;
        bool showHatch = false;
        KoString identifier;
        KoDbHandle label;
        KoDbHandle symbol;
        bool aligned = false;
        KoDbHandle blockReference;
    };
    template <class Self, class Io>
    static void fields(Self& state, Io& io);

    KoDbObjectId id(KoDbHandle handle) const;
    // A handle of this drawing (null for null); eRefused for another's.
    Vorn::ErrorStatus setHandle(KoDbHandle& field, const KoDbObjectId& value);

    State mState;
    std::unique_ptr<KoDbImpViewRep> mImp;
    std::int32_t mOriginalAlignment = -1; // -1: follow the alignment
};
