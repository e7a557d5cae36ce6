#pragma once
// One sketch of a drawing view: geometry the user drew on the view, entities
// of the view's sketch block (KoRxSketchManager). A database object owned by
// the view rep and filed with the drawing; its setters need it open for
// write. A free sketch is only geometry; the symbol sketches
// (KoRxSymbolSketch.h) also define a child view.

#include "kodb/KoDbObject.h"
#include "kout/KoArray.h"

#include <cstdint>
#include <vector>

class KoGeCurve3d;

class KoRxSketchObject : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoRxSketchObject() = default;
    // A sketch known only by its tag (not in a drawing).
    explicit KoRxSketchObject(std::int16_t tag) : mTag(tag) {}

    std::int16_t sketchTag() const { return mTag; }
    Vorn::ErrorStatus setSketchTag(std::int16_t tag);
    // The sketch's entities in the view's sketch block, in the order added.
    KoDbObjectIdArray getEntities() const;
    // Adds the ids not held yet; eRefused for an id of another drawing.
    Vorn::ErrorStatus addEntities(const KoDbObjectIdArray& entityIds);

    // Appends a new curve (the caller owns it) for each polyline segment and
    // circle among the entities; entities that do not open are left out.
    void exportGeometry(KoArray<KoGeCurve3d*>& curves) const;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

protected:
    KoDbObjectId id(KoDbHandle handle) const;
    // Files the subclass's fields after the base's.
    virtual void writeMore(KoDbDwgFiler&) const {}
    virtual bool readMore(KoDbDwgFiler&) { return true; }

private:
    std::int16_t mTag = 0;
    std::vector<KoDbHandle> mEntities;
};

class KoRxFreeSketch : public KoRxSketchObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};
