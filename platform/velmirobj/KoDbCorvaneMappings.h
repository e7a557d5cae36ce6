#pragma once
// The mappings object of a drawing: each server sheet with its host layout,
// and the server views of the sheet with their view reps.

#include "kodb/KoDbObject.h"

#include <cstdint>
#include <vector>

class KoDbCorvaneMappings : public KoDbObject {
public:
    struct View {
        KoDbHandle viewRep;
        std::uint64_t viewId = 0;
        bool primary = false; // the caller's flag when the view was added
    };
    struct Sheet {
        std::uint32_t sheetId = 0;
        KoDbHandle layout;
        std::vector<View> views;
    };

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::vector<Sheet>& sheets() const { return mSheets; }
    // Needs the object open for write; eRefused otherwise.
    Vorn::ErrorStatus setSheets(std::vector<Sheet> sheets);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::vector<Sheet> mSheets;
};
