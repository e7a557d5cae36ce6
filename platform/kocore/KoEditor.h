#pragma once
// The host editor object, registered as "KoEditor" in the system registry.

#include "kocore/KoEditorReactor.h"

#include <functional>
#include <vector>

class KoEditor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // Adding a reactor twice keeps one entry.
    void addReactor(KoEditorReactor* reactor);
    void removeReactor(KoEditorReactor* reactor);
    const std::vector<KoEditorReactor*>& reactors() const { return mReactors; }

    // Calls each reactor in the order added; a reactor removed meanwhile is skipped.
    void notify(const std::function<void(KoEditorReactor&)>& notification);

    void clearReactors() { mReactors.clear(); }

private:
    std::vector<KoEditorReactor*> mReactors;
};

// The object under "KoEditor".
KoEditor* koedEditor();
