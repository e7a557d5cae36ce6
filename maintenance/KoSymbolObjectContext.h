#pragma once
// The context menu of view symbols. Its menu and
// commands come with the view-maintenance work; until then it offers no menu.

#include "kocore/KoEdUIContext.h"

class KoSymbolObjectContext : public KoEdUIContext {
public:
    static KoSymbolObjectContext& instance();

    HMENU* getMenuContext(const KoRxClass* cls, const KoDbObjectIdArray& ids) override;
    void onCommand(UINT commandId) override;
};
