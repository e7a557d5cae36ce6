#pragma once
// One annotation scale of a drawing: a name and how many paper units stand
// for how many drawing units ("1:2" is 1 paper unit for 2 drawing units, a
// scale of 0.5). The drawing's list of them is KoDbScaleList.

#include "kodb/KoDbObject.h"

#include <string>

class KoDbAnnotationScale : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::wstring& name() const { return mName; }
    double paperUnits() const { return mPaperUnits; }
    double drawingUnits() const { return mDrawingUnits; }
    // Paper units per drawing unit.
    double scale() const { return mPaperUnits / mDrawingUnits; }

    // eRefused for an empty name or units that are not finite and positive;
    // else as KoDbObject::modify.
    Vorn::ErrorStatus set(const std::wstring& name, double paperUnits, double drawingUnits);
    static bool isValid(const std::wstring& name, double paperUnits, double drawingUnits);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::wstring mName = L"1:1";
    double mPaperUnits = 1.0;
    double mDrawingUnits = 1.0;
};
