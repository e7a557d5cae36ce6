#pragma once
// A context-menu extension of the host.

#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"
#include "win/WinTypes.h"

class KoEdUIContext : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // The menu to show for objects of the class, or null for none.
    virtual HMENU* getMenuContext(const KoRxClass* cls, const KoDbObjectIdArray& ids) = 0;
    virtual void onCommand(UINT commandId) = 0;
    virtual void OnUpdateMenu() {}
};
