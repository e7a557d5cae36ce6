#pragma once
// Draws a view symbol shown as a transient in the colour it has in the
// drawing: while the guard lives the host's current entity colour is the
// symbol's identifier colour (its style's, else its own, else its layer's
// when it follows the layer or block); the old colour comes back after.

#include "kodb/KoCmEntityColor.h"

class KoDbEntity;

class KoCvTransientColorGuard {
public:
    explicit KoCvTransientColorGuard(KoDbEntity* entity);
    ~KoCvTransientColorGuard();
    KoCvTransientColorGuard(const KoCvTransientColorGuard&) = delete;
    KoCvTransientColorGuard& operator=(const KoCvTransientColorGuard&) = delete;

    bool isSet() const { return mSet; }

    // The colour a view symbol is drawn in (not for other entities).
    static KoCmEntityColor symbolColor(const KoDbEntity& symbol);

private:
    bool mSet = false;
    KoCmEntityColor mSaved;
};
