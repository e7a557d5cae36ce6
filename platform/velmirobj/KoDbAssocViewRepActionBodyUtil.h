#pragma once
// Static utilities of the view reps' action bodies: which views a drawing or
// a layout holds, how views derive from each other, and what the action body
// of a view knows (style, hatching, identifier, label, symbol, alignment).
//
// Each opens the view reps it needs for read (for write to set) and answers
// the open's status when it fails. Erased view reps are left out of every
// listing.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"

#include <cstdint>

class KoDbDatabase;

class KoDbAssocViewRepActionBodyUtil {
public:
    // Which children a listing keeps; null keeps every one.
    using ViewRepFilter = bool (*)(const KoDbObjectId& viewRepId);

    // Appends the drawing's view reps in the order they were made.
    // eNullDatabase for null.
    static Vorn::ErrorStatus viewRepIdsOnDatabase(KoDbDatabase* database,
                                                  KoDbObjectIdArray& viewRepIds);
    // Appends the view reps of the layout whose paper-space block this is, in
    // the order they were made. eInvalidId when the block belongs to no layout.
    static Vorn::ErrorStatus viewRepIdsOnLayout(const KoDbObjectId& blockId,
                                                KoDbObjectIdArray& viewRepIds);

    // The view whose viewport this is; null for any other viewport and for
    // an id that does not open.
    static KoDbObjectId viewRepIdByViewportId(const KoDbObjectId& viewportId);

    // The view it is derived from; null for a view without one (or whose
    // parent is gone), and for an id that does not open.
    static KoDbObjectId parentViewRepId(const KoDbObjectId& viewRepId);
    // Appends the views derived from it: its own children in the order they
    // were made, or (directOnly false) every descendant, depth first, each
    // before its children. A child is one whose parent is this view; a
    // descendant reached twice (views linked in a cycle) is listed once, and
    // never the view itself.
    static Vorn::ErrorStatus childViewRepIdsByParentViewRepId(const KoDbObjectId& viewRepId,
                                                              KoDbObjectIdArray& childIds,
                                                              bool directOnly,
                                                              ViewRepFilter filter = nullptr);

    // The view's action body. The stand-in's view rep carries its action
    // body's fields (getOriginalAlignmentType among them), so the answer is
    // the view rep itself; null when it does not open.
    static KoDbObjectId viewRepActionBodyId(const KoDbObjectId& viewRepId);
    static bool isAligned(const KoDbObjectId& viewRepId);
    static Vorn::ErrorStatus getViewStyle(const KoDbObjectId& viewRepId, KoDbObjectId& styleId);
    // The second flag asks for the style's setting rather than the view's;
    // the stand-in keeps one setting per view.
    static Vorn::ErrorStatus getShowHatch(const KoDbObjectId& viewRepId, bool& show,
                                          bool fromStyle);
    // eInvalidId for a view without identifier.
    static Vorn::ErrorStatus getViewIdentifier(const KoDbObjectId& viewRepId, KoString& identifier);
    // eInvalidId for a view without label entity.
    static Vorn::ErrorStatus getViewLabel(const KoDbObjectId& viewRepId, KoDbObjectId& labelId);
    // The symbol in the parent view that defines the view; eInvalidId for none.
    static Vorn::ErrorStatus getViewSymbol(const KoDbObjectId& viewRepId, KoDbObjectId& symbolId);
    // The model edge kind of the view's detail symbol; eInvalidId when the
    // view has no detail symbol.
    static Vorn::ErrorStatus getDetailSymbolModelEdgeType(const KoDbObjectId& viewRepId,
                                                          std::int32_t& modelEdge);

    // Whether the text may identify views of the style: ASCII letters and
    // digits, at least one (the stand-in's styles share that rule). A null style is
    // the drawing's default; a style that does not open answers its open
    // status with valid left as it was.
    static Vorn::ErrorStatus validateViewIdentifier(bool& valid, const KoDbObjectId& viewStyleId,
                                                    const KoString& identifier);
    // A section or detail view: its cut may be hatched.
    static bool isHatchOptionEnable(const KoDbObjectId& viewRepId);
    // The view or one of the views it derives from is a section view (each
    // view of a cycle looked at once).
    static bool containSectionViewInParentViewReps(const KoDbObjectId& viewRepId);
    // A projected or section view with a parent: its alignment to the parent
    // can be broken or made again.
    static bool canBreakOrRepairAlignment(const KoDbObjectId& viewRepId);
    // The view lies beside its parent (left or right) rather than above or
    // below it: its alignment keeps the two level. False without a parent or
    // when either view does not open.
    static bool isHorizontalAligned(const KoDbObjectId& viewRepId);

    static Vorn::ErrorStatus setViewStyleToViewRep(const KoDbObjectId& styleId,
                                                   const KoDbObjectId& viewRepId);
    static Vorn::ErrorStatus setShowHatch(const KoDbObjectId& viewRepId, bool show, bool fromStyle);
    static Vorn::ErrorStatus setViewIdentifier(const KoDbObjectId& viewRepId,
                                               const KoString& identifier);
    static Vorn::ErrorStatus setViewLabelToViewRep(const KoDbObjectId& labelId,
                                                   const KoDbObjectId& viewRepId);
    static Vorn::ErrorStatus setViewSymbolToViewRep(const KoDbObjectId& symbolId,
                                                    const KoDbObjectId& viewRepId);
};
