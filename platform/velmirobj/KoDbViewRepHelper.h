#pragma once
// Drawing views made and remade from hidden-line data. A view rep is built
// whole, inside one host transaction of its database, or not at all: a
// failure leaves nothing of it in the drawing.
//
// What a new view rep puts in the drawing: the view rep (owned by its
// layout) with its implementation set from the info; a block of its own
// (owned by the view rep) holding one KoDbViewEdge per curve, in the
// drawing's units (the block's curves are in server units, multiplied by
// KoDbViewRepUtil::getUnitConversionFactor); a viewport and a border on the
// layout's paper space, centred on the info's centre and as large as the
// curves' extents; a cut definition for section and detail views; a model-file
// source for source type 1; one projected holder per body shown. A view with
// a parent is appended to the parent's children.
//
// The view key of the data is the server view id in desktop mode and the view
// rep's handle in cloud-model mode (0 there for a view rep not made yet).

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"
#include "velmirobj/testing.h"

class KoDbViewRepHiddenLineData;
class KoDbViewRepInfo;

class KoDbViewRepHelper {
public:
    // The new view rep's id, also given to the info. eNullObject without
    // hidden-line data; eRefused for a block that does not follow the format
    // or a scale that is not a positive number; eNullDatabase without a
    // database; the layout's or the parent's open status when either does not
    // open (or eInvalidId for a layout without paper-space block).
    static Vorn::ErrorStatus createViewRep(KoDbViewRepInfo& info, KoDbObjectId& viewRepId);
    // Rebuilds the curves, border, viewport and bodies of the layout's view
    // rep that the data's key names. eRefused for a malformed block;
    // eInvalidId when no view rep of the layout has the key; an open's status.
    static Vorn::ErrorStatus updateViewRep(const KoDbViewRepHiddenLineData& data,
                                           const KoDbObjectId& layoutId);

private:
    friend Vorn::ErrorStatus kotest::linkViewReps(const KoDbObjectId&, const KoDbObjectId&);
    class Build;
    class Geometry;
    static Vorn::ErrorStatus link(const KoDbObjectId& child, const KoDbObjectId& parent);
};
