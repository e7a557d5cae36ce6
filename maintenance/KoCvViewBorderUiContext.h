#pragma once
// The context menu of drawing-view borders. Start-up makes one and unload
// deletes it. Its menu and commands come with the view-maintenance work;
// until then it offers no menu.

#include "kocore/KoEdUIContext.h"

class KoCvViewBorderUiContext : public KoEdUIContext {
public:
    HMENU* getMenuContext(const KoRxClass* cls, const KoDbObjectIdArray& ids) override;
    void onCommand(UINT commandId) override;
};
