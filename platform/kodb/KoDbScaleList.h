#pragma once
// A drawing's list of annotation scales, in the user's order: a dictionary
// "VORN_SCALELIST" of the named-objects dictionary whose entries "A00000",
// "A00001", ... name KoDbAnnotationScale objects. It is filed, undone and
// redone with the drawing. A new drawing starts with the default list.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

#include <string>
#include <vector>

class KoDbDatabase;

class KoDbScaleList {
public:
    struct Entry {
        std::wstring name;
        double paperUnits = 1.0;
        double drawingUnits = 1.0;
    };

    static constexpr const wchar_t* kDictionaryName = L"VORN_SCALELIST";
    static constexpr int kMaxEntries = 100000;

    // Empties the list, then appends the drawing's scales in order; eOk with
    // none for a drawing without list. eNullDatabase for null.
    static Vorn::ErrorStatus scaleIds(KoDbDatabase* database, KoDbObjectIdArray& ids);
    static Vorn::ErrorStatus entries(KoDbDatabase* database, std::vector<Entry>& entries);

    // Makes the list the given one, in order. An entry whose name a scale of
    // the list already has (exactly) keeps that scale and its id; scales no
    // longer listed are erased. eRefused, with nothing changed, for an entry
    // without name, with units that are not finite and positive, or for more
    // than kMaxEntries; eNullDatabase for null; else an open's status.
    static Vorn::ErrorStatus setEntries(KoDbDatabase* database, const std::vector<Entry>& entries);

    // The list of a new drawing.
    static const std::vector<Entry>& defaultEntries();
};
