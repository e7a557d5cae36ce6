#pragma once
// A linetype of a drawing, by name. A new drawing has "Continuous", entered
// under the named-objects dictionary's "VORN_LINETYPES"; entities and
// transients drawn with solid lines name it.

#include "kodb/KoDbObject.h"

#include <string>

class KoDbLinetypeTableRecord : public KoDbObject {
public:
    static constexpr const wchar_t* kDictionaryName = L"VORN_LINETYPES";
    static constexpr const wchar_t* kContinuous = L"Continuous";

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::wstring& name() const { return mName; }
    // eRefused for an empty name; else as KoDbObject::modify.
    Vorn::ErrorStatus setName(const std::wstring& name);

    // Enters "Continuous" into a drawing that has no linetypes yet.
    static Vorn::ErrorStatus addDefaults(KoDbDatabase* database);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::wstring mName = kContinuous;
};
