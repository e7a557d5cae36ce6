#pragma once
// A layer: the colour its entities take when they follow it. Kept in memory
// only: the drawing file of the stand-in does not carry layers.

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbObject.h"

class KoDbLayerTableRecord : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoCmEntityColor& color() const { return mColor; }
    void setColor(const KoCmEntityColor& color) { mColor = color; }
    // An entity on a layer that is off or frozen is not drawn.
    bool isOff() const { return mOff; }
    void setIsOff(bool off) { mOff = off; }
    bool isFrozen() const { return mFrozen; }
    void setIsFrozen(bool frozen) { mFrozen = frozen; }

private:
    KoCmEntityColor mColor = KoCmEntityColor::byIndex(7);
    bool mOff = false;
    bool mFrozen = false;
};
