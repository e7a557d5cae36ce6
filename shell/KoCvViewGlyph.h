#pragma once
// The red mark drawn as a host transient over the border of a drawing view
// whose model cannot be found, whose content is out of date or which shows
// nothing. It never enters a database.

#include "kodb/KoDbEntity.h"
#include "kodb/KoDbObjectId.h"

#include <cstdint>

class KoCvViewGlyph : public KoDbEntity {
public:
    enum Type : std::int32_t { kNone = 0, kUnresolved = 1, kOutOfDate = 2, kEmpty = 3 };

    KoCvViewGlyph(const KoDbObjectId& viewBorderId, Type type)
        : mViewBorder(viewBorderId), mType(type) {}
    ~KoCvViewGlyph() override = default;

    const KoDbObjectId& viewBorderId() const { return mViewBorder; }
    Type type() const { return mType; }
    void setType(Type type) { mType = type; }

    // Draws the mark of the type over the view's border: a frame around an
    // unresolved view, corner brackets on an out-of-date one, a square at the
    // centre of an empty one, in red. False when the border cannot be read.
    bool subWorldDraw(KoGiWorldDraw* draw) override;

private:
    KoDbObjectId mViewBorder;
    Type mType;
};
