#pragma once
// A linetype of a drawing, by name. A new drawing has "Continuous", entered
// under the named-objects dictionary's "VORN_LINETYPES"; entities and
// transients drawn with solid lines name it.

#include "kodb/KoDbObject.h"

#include <string>
#include <vector>

class KoDbLinetypeTableRecord : public KoDbObject {
public:
    static constexpr const wchar_t* kDictionaryName = L"VORN_LINETYPES";
    static constexpr const wchar_t* kContinuous = L"Continuous";

    KoDbLinetypeTableRecord() = default;
    // A new record of that name (an empty name keeps "Continuous").
    explicit KoDbLinetypeTableRecord(const std::wstring& name) {
        if (!name.empty())
            mName = name;
    }

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::wstring& name() const { return mName; }
    // eRefused for an empty name; else as KoDbObject::modify.
    Vorn::ErrorStatus setName(const std::wstring& name);

    // Enters "Continuous" into a drawing that has no linetypes yet.
    static Vorn::ErrorStatus addDefaults(KoDbDatabase* database);
    // The linetype of that name, an erased one included; eInvalidId for
    // none, eNullDatabase for a drawing without a linetype table.
    static Vorn::ErrorStatus lookUp(const KoDbDatabase* database, const std::wstring& name,
                                    KoDbObjectId& id);
    // Enters the record under its name (the table takes it, closed); an
    // erased record of that name gives up its place.
    static Vorn::ErrorStatus add(KoDbDatabase* database, KoDbLinetypeTableRecord* record,
                                 KoDbObjectId& id);

    // The dash pattern: lengths (negative: a gap) over the pattern's length.
    // Kept while the drawing is open; the drawing file holds the name only.
    const std::wstring& comments() const { return mComments; }
    void setComments(const std::wstring& comments) { mComments = comments; }
    bool isScaledToFit() const { return mScaledToFit; }
    void setIsScaledToFit(bool scaled) { mScaledToFit = scaled; }
    double patternLength() const { return mPatternLength; }
    void setPatternLength(double length) { mPatternLength = length; }
    const std::vector<double>& dashes() const { return mDashes; }
    void setDashes(std::vector<double> dashes) { mDashes = std::move(dashes); }
    // Left out of the host's drawing checks (kodbSetExemptCheckFlag).
    bool isExemptFromChecks() const { return mExempt; }
    void setExemptFromChecks(bool exempt) { mExempt = exempt; }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::wstring mName = kContinuous;
    std::wstring mComments;
    bool mScaledToFit = false;
    double mPatternLength = 0.0;
    std::vector<double> mDashes;
    bool mExempt = false;
};
