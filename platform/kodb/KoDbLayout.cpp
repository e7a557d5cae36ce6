/*
 * Holds a layout's name, block and plot settings and carries them to and from the drawing file.
 * Getters copy the members out. Setters with a limited range test their arguments first, then make
 * the change inside modify and pass its status on. The file writer and reader must go through the
 * same fields in the same order, and the reader fills the members only after all the values have
 * passed.
 */
#include "kodb/KoDbLayout.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <cmath>

KORX_DEFINE_BUILTIN_CLASS(KoDbLayout, L"KoDbObject")

namespace {
// Registered during static initialisation: pairs the class name with a factory for an empty
// layout, which dwgInFields can then fill.
const KoDbDwgFile::FiledClass kFiled(L"KoDbLayout",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbLayout); });

// Needed beside the sign tests: NaN < 0.0 is false, so a NaN width would otherwise pass as valid.
bool finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}
} // namespace

Vorn::ErrorStatus KoDbLayout::getLayoutName(KoString& name) const {
    // Written even when the layout has no name, so the caller gets an empty string along with
    // eInvalidId.
    name = KoString(mName);
    return mName.empty() ? Vorn::eInvalidId : Vorn::eOk;
}

Vorn::ErrorStatus KoDbLayout::setLayoutName(const wchar_t* name) {
    if (name == nullptr || *name == L'\0') {
        return Vorn::eRefused;
    }
    return modify([&] { mName = name; });
}

KoDbObjectId KoDbLayout::getBlockTableRecordId() const {
    // Only the handle is stored; the id is rebuilt with the database this layout is in at the time
    // of the call.
    return mBlock.isNull() ? KoDbObjectId::kNull : KoDbObjectId(database(), mBlock);
}

Vorn::ErrorStatus KoDbLayout::setBlockTableRecordId(const KoDbObjectId& blockId) {
    // The database part of the id is dropped, so the block must be in the layout's own database.
    return modify([&] { mBlock = blockId.handle(); });
}

int KoDbLayout::getTabOrder() const {
    return mTabOrder;
}

Vorn::ErrorStatus KoDbLayout::setTabOrder(int order) {
    // Tests the range only; keeping positions distinct is up to the caller.
    if (order < 0) {
        return Vorn::eRefused;
    }
    return modify([&] { mTabOrder = order; });
}

bool KoDbLayout::modelType() const {
    // The position alone decides this: a layout given tab order 0 counts as the model layout.
    return mTabOrder == 0;
}

void KoDbLayout::getPlotPaperSize(double& width, double& height) const {
    width = mPaperWidth;
    height = mPaperHeight;
}

void KoDbLayout::getPlotPaperMargins(double& lowerLeftX, double& lowerLeftY, double& upperRightX,
                                     double& upperRightY) const {
    lowerLeftX = mMargins[0];
    lowerLeftY = mMargins[1];
    upperRightX = mMargins[2];
    upperRightY = mMargins[3];
}

KoDbLayout::PlotRotation KoDbLayout::plotRotation() const {
    return mRotation;
}

void KoDbLayout::getCustomPrintScale(double& numerator, double& denominator) const {
    numerator = mScaleNumerator;
    denominator = mScaleDenominator;
}

KoDbLayout::PlotPaperUnits KoDbLayout::plotPaperUnits() const {
    return mUnits;
}

Vorn::ErrorStatus KoDbLayout::setPlotPaperSize(double width, double height) {
    // Zero is accepted for either side.
    if (!finite({width, height}) || width < 0.0 || height < 0.0) {
        return Vorn::eRefused;
    }
    return modify([&] {
        mPaperWidth = width;
        mPaperHeight = height;
    });
}

Vorn::ErrorStatus KoDbLayout::setPlotPaperMargins(double lowerLeftX, double lowerLeftY,
                                                  double upperRightX, double upperRightY) {
    // Margins may be negative; they need only be finite.
    if (!finite({lowerLeftX, lowerLeftY, upperRightX, upperRightY})) {
        return Vorn::eRefused;
    }
    return modify([&] {
        mMargins[0] = lowerLeftX;
        mMargins[1] = lowerLeftY;
        mMargins[2] = upperRightX;
        mMargins[3] = upperRightY;
    });
}

Vorn::ErrorStatus KoDbLayout::setPlotRotation(PlotRotation rotation) {
    // Catches integers cast to the enum from outside 0 to 3.
    if (rotation < k0degrees || rotation > k270degrees) {
        return Vorn::eRefused;
    }
    return modify([&] { mRotation = rotation; });
}

Vorn::ErrorStatus KoDbLayout::setCustomPrintScale(double numerator, double denominator) {
    // Only the denominator has to differ from zero; a zero or negative numerator is accepted.
    if (!finite({numerator, denominator}) || denominator == 0.0) {
        return Vorn::eRefused;
    }
    return modify([&] {
        mScaleNumerator = numerator;
        mScaleDenominator = denominator;
    });
}

Vorn::ErrorStatus KoDbLayout::setPlotPaperUnits(PlotPaperUnits units) {
    if (units < kInches || units > kPixels) {
        return Vorn::eRefused;
    }
    return modify([&] { mUnits = units; });
}

void KoDbLayout::dwgOutFields(KoDbDwgFiler& filer) const {
    // This order is the file format. A field added, dropped or moved here needs the same change in
    // dwgInFields.
    filer.writeString(mName);
    filer.writeHandle(mBlock);
    filer.writeInt32(mTabOrder);
    filer.writeDouble(mPaperWidth);
    filer.writeDouble(mPaperHeight);
    for (double margin : mMargins) {
        filer.writeDouble(margin);
    }
    // Filed as the enum's number, so renumbering the enumerators would change the meaning of saved
    // drawings.
    filer.writeInt32(mRotation);
    filer.writeDouble(mScaleNumerator);
    filer.writeDouble(mScaleDenominator);
    filer.writeInt32(mUnits);
}

Vorn::ErrorStatus KoDbLayout::dwgInFields(KoDbDwgFiler& filer) {
    // Everything is read into locals and the filer's status is looked at once, after the last
    // read. A refused record thus leaves the layout as it was.
    std::wstring name = filer.readString();
    KoDbHandle block = filer.readHandle();
    int tabOrder = filer.readInt32();
    double width = filer.readDouble();
    double height = filer.readDouble();
    double margins[4];
    for (double& margin : margins) {
        margin = filer.readDouble();
    }
    int rotation = filer.readInt32();
    double numerator = filer.readDouble();
    double denominator = filer.readDouble();
    int units = filer.readInt32();
    // What the setters refuse, a file cannot bring in either.
    bool valid = filer.status() == KoDbDwgFiler::eOk && !name.empty() && tabOrder >= 0 &&
                 rotation >= k0degrees && rotation <= k270degrees && units >= kInches &&
                 units <= kPixels && denominator != 0.0 &&
                 finite({width, height, margins[0], margins[1], margins[2], margins[3], numerator,
                         denominator}) &&
                 width >= 0.0 && height >= 0.0;
    if (!valid) {
        return Vorn::eOpenFailed;
    }
    // The block handle is taken over unchecked; the tests above do not cover it.
    mName = std::move(name);
    mBlock = block;
    mTabOrder = tabOrder;
    mPaperWidth = width;
    mPaperHeight = height;
    std::copy(std::begin(margins), std::end(margins), std::begin(mMargins));
    mRotation = static_cast<PlotRotation>(rotation);
    mScaleNumerator = numerator;
    mScaleDenominator = denominator;
    mUnits = static_cast<PlotPaperUnits>(units);
    return Vorn::eOk;
}
