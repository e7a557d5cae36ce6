#pragma once
// The style of section views: here the colour of their identifiers. Kept in
// memory only: the drawing file of the stand-in does not carry styles.

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbObject.h"

class KoDbSectionViewStyle : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoCmEntityColor& identifierColor() const { return mIdentifierColor; }
    void setIdentifierColor(const KoCmEntityColor& color) { mIdentifierColor = color; }

private:
    KoCmEntityColor mIdentifierColor;
};
