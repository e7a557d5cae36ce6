#pragma once
// Layouts of the working database and the reactors told of their changes.

#include "kodb/KoDbObjectId.h"
#include "kout/KoRxObject.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"

#include <functional>
#include <string>
#include <vector>

class KoDbDatabase;

class KoDbLayoutManagerReactor : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    virtual void layoutCreated(const wchar_t* name, const KoDbObjectId& layoutId);
    virtual void layoutRemoved(const wchar_t* name, const KoDbObjectId& layoutId);
    // The id is the layout's block table record.
    virtual void layoutSwitched(const wchar_t* name, const KoDbObjectId& blockId);
};

inline constexpr const wchar_t* kKoDbModelLayoutName = L"Model";

// Every layout operation acts on the database given, or on the working
// database (kodbHostApplicationServices) when none is given; without either it
// answers eNullDatabase. Names are compared without case.
class KoDbLayoutManager {
public:
    // Adding a reactor twice keeps one entry.
    void addReactor(KoDbLayoutManagerReactor* reactor);
    void removeReactor(KoDbLayoutManagerReactor* reactor);
    const std::vector<KoDbLayoutManagerReactor*>& reactors() const { return mReactors; }

    void clearReactors() { mReactors.clear(); }

    // Told the old and the new layout's names before the working database's
    // current layout changes (the core library forwards it to the editor
    // reactors as layoutToBeSwitched).
    using SwitchListener = std::function<void(const wchar_t* oldName, const wchar_t* newName)>;
    void setSwitchListener(SwitchListener listener) { mSwitchListener = std::move(listener); }

    // A new paper-space layout with its own block, last in tab order; fires
    // layoutCreated. eRefused for an invalid or taken name.
    Vorn::ErrorStatus createLayout(const wchar_t* name, KoDbObjectId& layoutId,
                                   KoDbObjectId& blockId, KoDbDatabase* database = nullptr);
    // eInvalidId for an unknown layout; eRefused for the model layout, an
    // invalid or a taken new name.
    Vorn::ErrorStatus renameLayout(const wchar_t* oldName, const wchar_t* newName,
                                   KoDbDatabase* database = nullptr);
    // Erases the layout and its block; fires layoutRemoved. The current
    // layout's deletion makes the next layout in tab order current (with
    // layoutSwitched). eRefused for the model layout or the last paper layout.
    Vorn::ErrorStatus deleteLayout(const wchar_t* name, KoDbDatabase* database = nullptr);
    // Makes a layout current; fires layoutSwitched when it was not. "TILEMODE"
    // and "CVPORT" follow for the working database (1 and 2 on the model
    // layout, else 0 and paper space, 1).
    Vorn::ErrorStatus setCurrentLayout(const wchar_t* name, KoDbDatabase* database = nullptr);
    // Null for an unknown name.
    KoDbObjectId findLayoutNamed(const wchar_t* name, KoDbDatabase* database = nullptr);
    // The current layout's name; eInvalidId when "Model" is current and not allowed.
    Vorn::ErrorStatus getActiveLayoutName(KoString& name, bool allowModel,
                                          KoDbDatabase* database = nullptr);
    // The current layout's block table record; null without a database.
    KoDbObjectId getActiveLayoutBTRId(KoDbDatabase* database = nullptr);
    // Layouts including "Model"; 0 without a database.
    int countLayouts(KoDbDatabase* database = nullptr);
    // The name the host offers for a new layout: "Layout" and the smallest
    // number from 1 that no layout has; empty without a database.
    KoString proposedNewLayoutName(KoDbDatabase* database = nullptr);

private:
    template <class Notify>
    void notify(Notify notifyOne);

    std::vector<KoDbLayoutManagerReactor*> mReactors;
    SwitchListener mSwitchListener;
};

// The host application services' layout manager; null when the host gives none.
KoDbLayoutManager* kodbLayoutManager();
