#pragma once
// A sketch that defines a child view: the section line of a section view or
// the boundary of a detail view, drawn in the parent view's sketch. Its
// definition entity (a polyline or a circle, one of its entities) is the
// geometry the child view is cut by.

#include "velmirobj/KoRxSketchObject.h"

class KoRxSymbolSketch : public KoRxSketchObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The view rep of the view the sketch defines.
    KoDbObjectId childViewId() const { return id(mChildView); }
    Vorn::ErrorStatus setChildViewId(const KoDbObjectId& viewRepId);
    // Also made one of the sketch's entities.
    KoDbObjectId definitionEntityId() const { return id(mDefinition); }
    Vorn::ErrorStatus setDefinitionEntityId(const KoDbObjectId& entityId);
    // The symbol drawn for the sketch in the parent view.
    KoDbObjectId symbolObjId() const { return id(mSymbol); }
    Vorn::ErrorStatus setSymbolObjId(const KoDbObjectId& symbolId);

protected:
    void writeMore(KoDbDwgFiler& filer) const override;
    bool readMore(KoDbDwgFiler& filer) override;

private:
    Vorn::ErrorStatus setHandle(KoDbHandle& field, const KoDbObjectId& value);

    KoDbHandle mChildView;
    KoDbHandle mDefinition;
    KoDbHandle mSymbol;
};

class KoRxSectionSketch : public KoRxSymbolSketch {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

class KoRxDetailSketch : public KoRxSymbolSketch {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};
