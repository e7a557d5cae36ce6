/*
 * Holds a viewport's fields, guards their changes and files them. A setter first refuses values it
 * cannot accept, then goes through assign(), which asks for write access before it stores.
 * dwgOutFields and dwgInFields are a pair that must agree in order and types. The undo history
 * uses the same pair to save and restore an object, so a field missing from them would be lost to
 * undo as well as to the drawing.
 */
#include "kodb/KoDbViewport.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <cmath>

KORX_DEFINE_BUILTIN_CLASS(KoDbViewport, L"KoDbEntity")

namespace {
// Built during static initialisation; the factory returns a viewport with default fields, owned
// through the base class pointer.
const KoDbDwgFile::FiledClass kFiled(L"KoDbViewport",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbViewport); });

// Every setter announces the change first, so undo keeps the prior value.
template <class T>
Vorn::ErrorStatus assign(KoDbViewport& viewport, T& field, const T& value) {
    // On failure the field stays untouched and the caller gets the status of the write check.
    Vorn::ErrorStatus status = viewport.assertWriteEnabled();
    if (status == Vorn::eOk) {
        field = value;
    }
    return status;
}
} // namespace

KoDbXYZ KoDbViewport::centerPoint() const {
    return mCenter;
}
Vorn::ErrorStatus KoDbViewport::setCenterPoint(const KoDbXYZ& center) {
    return assign(*this, mCenter, center);
}
double KoDbViewport::width() const {
    return mWidth;
}
Vorn::ErrorStatus KoDbViewport::setWidth(double width) {
    // Zero is accepted. A refused value never reaches assign(), so it announces no change.
    return width < 0.0 ? Vorn::eRefused : assign(*this, mWidth, width);
}
double KoDbViewport::height() const {
    return mHeight;
}
Vorn::ErrorStatus KoDbViewport::setHeight(double height) {
    return height < 0.0 ? Vorn::eRefused : assign(*this, mHeight, height);
}
KoDbXY KoDbViewport::viewCenter() const {
    return mViewCenter;
}
Vorn::ErrorStatus KoDbViewport::setViewCenter(const KoDbXY& center) {
    return assign(*this, mViewCenter, center);
}
KoDbXYZ KoDbViewport::viewDirection() const {
    return mViewDirection;
}
Vorn::ErrorStatus KoDbViewport::setViewDirection(const KoDbXYZ& direction) {
    // Only the exact zero vector is refused, as it points nowhere. The length is kept: {0, 0, 5}
    // is stored as given, not as a unit vector.
    bool zero = direction[0] == 0.0 && direction[1] == 0.0 && direction[2] == 0.0;
    return zero ? Vorn::eRefused : assign(*this, mViewDirection, direction);
}
double KoDbViewport::customScale() const {
    return mCustomScale;
}
Vorn::ErrorStatus KoDbViewport::setCustomScale(double scale) {
    // The negated comparison also catches NaN, for which scale > 0.0 is false; isfinite then rules
    // out positive infinity.
    return !(scale > 0.0) || !std::isfinite(scale) ? Vorn::eRefused
                                                   : assign(*this, mCustomScale, scale);
}
int KoDbViewport::number() const {
    return mNumber;
}
bool KoDbViewport::isGridOn() const {
    return mGridOn;
}
Vorn::ErrorStatus KoDbViewport::setGridOff() {
    return assign(*this, mGridOn, false);
}
bool KoDbViewport::isOn() const {
    return mOn;
}
Vorn::ErrorStatus KoDbViewport::setOn(bool on) {
    return assign(*this, mOn, on);
}

// The values are written by position, so a new field needs its matching read at the same place in
// dwgInFields.
void KoDbViewport::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeXYZ(mCenter);
    filer.writeDouble(mWidth);
    filer.writeDouble(mHeight);
    filer.writeXY(mViewCenter);
    filer.writeXYZ(mViewDirection);
    filer.writeDouble(mCustomScale);
    filer.writeInt32(mNumber);
    filer.writeBool(mGridOn);
    filer.writeBool(mOn);
}

Vorn::ErrorStatus KoDbViewport::dwgInFields(KoDbDwgFiler& filer) {
    // Everything is read into locals first, so a short or invalid record leaves the viewport as it
    // was. The members are then set directly, without assign(), and announce no change.
    KoDbXYZ center = filer.readXYZ();
    double width = filer.readDouble();
    double height = filer.readDouble();
    KoDbXY viewCenter = filer.readXY();
    KoDbXYZ direction = filer.readXYZ();
    double scale = filer.readDouble();
    int number = filer.readInt32();
    bool gridOn = filer.readBool();
    bool on = filer.readBool();
    if (filer.status() != KoDbDwgFiler::eOk || !(scale > 0.0) || !std::isfinite(scale) ||
        number < 0) {
        return Vorn::eOpenFailed;
    }
    mCenter = center;
    mWidth = width;
    mHeight = height;
    mViewCenter = viewCenter;
    mViewDirection = direction;
    mCustomScale = scale;
    mNumber = number;
    mGridOn = gridOn;
    mOn = on;
    return Vorn::eOk;
}
