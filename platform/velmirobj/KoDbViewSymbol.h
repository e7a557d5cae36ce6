#pragma once
// The base of section and detail view symbols: the entity drawn in a parent
// view that defines a child view, with its identifier and the view rep it
// belongs to. Its runtime class is the target of the symbol context menu.

#include "kodb/KoDbEntity.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbFiledState.h"

struct KoDbViewSymbolState {
    KoDbHandle owningViewRep;
    KoString identifier;
    // Section symbols: the child view lies to the left of the cut line.
    bool viewDirectionLeft = false;
    // Detail symbols: the model edge kind (0 to 3) and the boundary (0
    // circular, 1 rectangular).
    std::int32_t modelEdgeType = 0;
    std::int32_t boundaryType = 0;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.owningViewRep);
        io(s.identifier);
        io(s.viewDirectionLeft);
        io(s.modelEdgeType);
        io(s.boundaryType);
    }
    bool isValid() const {
        return modelEdgeType >= 0 && modelEdgeType <= 3 && (boundaryType == 0 || boundaryType == 1);
    }
};

class KoDbViewSymbol : public KoDbFiledState<KoDbViewSymbolState, KoDbEntity> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId owningViewRep() const { return idOf(mState.owningViewRep); }
    Vorn::ErrorStatus setOwningViewRep(const KoDbObjectId& viewRepId);
    const KoString& identifier() const { return mState.identifier; }
    Vorn::ErrorStatus setIdentifier(const KoString& identifier);
    // The symbol's colour and view style (a section or detail view style;
    // null: none). Kept in memory only: the drawing file of the stand-in does
    // not carry them.
    KoCmColor color() const override { return mColor; }
    void setColor(const KoCmColor& color) { mColor = color; }
    const KoDbObjectId& styleId() const { return mStyle; }
    void setStyleId(const KoDbObjectId& style) { mStyle = style; }

private:
    KoCmColor mColor;
    KoDbObjectId mStyle;
};
