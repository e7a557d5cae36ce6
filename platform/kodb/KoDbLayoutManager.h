#pragma once
// Layouts of the working database and the reactors told of their changes.

#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"

#include <string>
#include <vector>

class KoDbLayoutManagerReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    virtual void layoutCreated(const wchar_t* name, const KoDbObjectId& layoutId);
    virtual void layoutRemoved(const wchar_t* name, const KoDbObjectId& layoutId);
    // The id is the layout's block table record.
    virtual void layoutSwitched(const wchar_t* name, const KoDbObjectId& blockId);
};

class KoDbLayoutManager {
public:
    // Adding a reactor twice keeps one entry.
    void addReactor(KoDbLayoutManagerReactor* reactor);
    void removeReactor(KoDbLayoutManagerReactor* reactor);
    const std::vector<KoDbLayoutManagerReactor*>& reactors() const { return mReactors; }

    void clearReactors() { mReactors.clear(); }

private:
    std::vector<KoDbLayoutManagerReactor*> mReactors;
};

// The host application services' layout manager; null when the host gives none.
KoDbLayoutManager* kodbLayoutManager();
