#pragma once
// The style of detail views: how their boundary meets the model, and the
// colour of their identifiers (kept in memory only: the drawing file of the
// stand-in does not carry styles).

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbObject.h"

#include <cstdint>

class KoDbDetailViewStyle : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoCmEntityColor& identifierColor() const { return mIdentifierColor; }
    void setIdentifierColor(const KoCmEntityColor& color) { mIdentifierColor = color; }

    // How the detail view's boundary meets the model.
    enum ModelEdge : std::int32_t {
        kSmooth = 0,
        kSmoothWithBorder = 1,
        kSmoothWithConnectionLine = 2,
        kJagged = 3,
    };

private:
    KoCmEntityColor mIdentifierColor;
};
