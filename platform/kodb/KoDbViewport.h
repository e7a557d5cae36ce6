#pragma once
// A viewport of a layout: a window in paper space onto model space.

#include "kodb/KoDbEntity.h"
#include "kodb/KoDbXyz.h"

class KoDbViewport : public KoDbEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // Paper-space centre, width and height.
    KoDbXYZ centerPoint() const;
    Vorn::ErrorStatus setCenterPoint(const KoDbXYZ& center);
    double width() const;
    Vorn::ErrorStatus setWidth(double width);
    double height() const;
    Vorn::ErrorStatus setHeight(double height);
    // Model-space view: the centre in view coordinates and the direction
    // from the target to the eye.
    KoDbXY viewCenter() const;
    Vorn::ErrorStatus setViewCenter(const KoDbXY& center);
    KoDbXYZ viewDirection() const;
    Vorn::ErrorStatus setViewDirection(const KoDbXYZ& direction);
    // Paper units per model unit.
    double customScale() const;
    Vorn::ErrorStatus setCustomScale(double scale);
    // Given when the viewport is appended to a layout's block: 1 for the
    // block's first viewport, counting up; 0 before.
    int number() const;
    bool isGridOn() const;
    Vorn::ErrorStatus setGridOff();
    bool isOn() const;
    Vorn::ErrorStatus setOn(bool on);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    friend class KoDbBlockTableRecord;
    KoDbXYZ mCenter{};
    double mWidth = 0.0;
    double mHeight = 0.0;
    KoDbXY mViewCenter{};
    KoDbXYZ mViewDirection{0.0, 0.0, 1.0};
    double mCustomScale = 1.0;
    int mNumber = 0;
    bool mGridOn = true;
    bool mOn = true;
};
