#pragma once
// The default context menu of a view sketch (one item, command 40020). Its menu and
// commands come with the view-maintenance work; until then it offers no menu.

#include "kocore/KoEdUIContext.h"

class KoViewSketchContext : public KoEdUIContext {
public:
    static KoViewSketchContext& instance();

    HMENU* getMenuContext(const KoRxClass* cls, const KoDbObjectIdArray& ids) override;
    void onCommand(UINT commandId) override;
};
