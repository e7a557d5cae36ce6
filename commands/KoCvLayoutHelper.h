#pragma once
// The layouts of one database as a layout prompt offers them, and the
// activation or creation of the one chosen.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"

#include <vector>

class KoDbDatabase;

class KoCvLayoutHelper {
public:
    struct Layout {
        KoString name;
        KoDbObjectId layoutId;
        KoDbObjectId blockId;
    };

    // Collects the database's layouts in the order of its layout dictionary.
    explicit KoCvLayoutHelper(KoDbDatabase* database);

    const std::vector<Layout>& layouts() const { return mLayouts; }
    const KoDbObjectId& modelSpaceBlockId() const { return mModelSpaceBlockId; }
    // The layout of the database's paper-space block; empty when none.
    const KoString& defaultLayoutName() const { return mDefaultLayoutName; }
    const KoString& proposedLayoutName() const { return mProposedLayoutName; }

    // The layout of that name, compared without case; null when none.
    const Layout* find(const KoString& name) const;
    // The layout of the model space; null when none.
    const Layout* modelLayout() const;

    const KoString& chosenName() const { return mChosenName; }
    bool chosenExists() const { return mChosenExists; }
    void choose(const KoString& name, bool exists);

    // Makes the chosen layout current in paper space, creating it first when
    // it is new; true for an empty choice. False without a layout manager or
    // when the layout cannot be created or made current.
    bool activateOrCreate();
    // Paper space is current ("CVPORT" 1), switching to it when needed.
    static bool ensurePaperSpace();
    // A valid symbol name that names no layout yet.
    bool isValidNewName(const KoString& name) const;

private:
    KoDbDatabase* mDatabase;
    std::vector<Layout> mLayouts;
    KoDbObjectId mModelSpaceBlockId;
    KoString mDefaultLayoutName;
    KoString mProposedLayoutName;
    KoString mChosenName;
    bool mChosenExists = true;
};

// Layout names are compared without case: A-Z folded by adding 32, other
// characters above 127 by the wide-character lower-case mapping.
bool layoutNamesEqual(const KoString& a, const KoString& b);
