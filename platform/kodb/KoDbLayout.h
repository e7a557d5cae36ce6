#pragma once
// A layout: a named sheet of paper space with its block table record, its tab
// position and its plot settings.

#include "kodb/KoDbObject.h"
#include "kout/KoString.h"

class KoDbLayout : public KoDbObject {
public:
    enum PlotPaperUnits : int { kInches = 0, kMillimeters = 1, kPixels = 2 };
    // Quarter turns of the paper.
    enum PlotRotation : int { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    Vorn::ErrorStatus getLayoutName(KoString& name) const;
    // Only the layout's own name; the layout manager renames a layout
    // everywhere it is listed.
    Vorn::ErrorStatus setLayoutName(const wchar_t* name);
    KoDbObjectId getBlockTableRecordId() const;
    Vorn::ErrorStatus setBlockTableRecordId(const KoDbObjectId& blockId);
    // 0 for the model layout, then 1, 2, ... from left to right.
    int getTabOrder() const;
    Vorn::ErrorStatus setTabOrder(int order);
    bool modelType() const;

    // Paper size and margins in millimetres (the host keeps plot paper
    // geometry in millimetres whatever the plot paper units).
    void getPlotPaperSize(double& width, double& height) const;
    void getPlotPaperMargins(double& lowerLeftX, double& lowerLeftY, double& upperRightX,
                             double& upperRightY) const;
    PlotRotation plotRotation() const;
    void getCustomPrintScale(double& numerator, double& denominator) const;
    PlotPaperUnits plotPaperUnits() const;

    Vorn::ErrorStatus setPlotPaperSize(double width, double height);
    Vorn::ErrorStatus setPlotPaperMargins(double lowerLeftX, double lowerLeftY, double upperRightX,
                                          double upperRightY);
    Vorn::ErrorStatus setPlotRotation(PlotRotation rotation);
    // eRefused for a zero denominator.
    Vorn::ErrorStatus setCustomPrintScale(double numerator, double denominator);
    Vorn::ErrorStatus setPlotPaperUnits(PlotPaperUnits units);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::wstring mName;
    KoDbHandle mBlock;
    int mTabOrder = 0;
    double mPaperWidth = 297.0;
    double mPaperHeight = 210.0;
    double mMargins[4] = {7.5, 20.0, 7.5, 20.0};
    PlotRotation mRotation = k0degrees;
    double mScaleNumerator = 1.0;
    double mScaleDenominator = 1.0;
    PlotPaperUnits mUnits = kMillimeters;
};
