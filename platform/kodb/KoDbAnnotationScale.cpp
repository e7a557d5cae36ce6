/*
 * Checks, stores and files one annotation scale. Both ways in, set and dwgInFields, pass the same
 * isValid test before they touch a member, so a refused or unreadable scale leaves the object as
 * it was.
 */
#include "kodb/KoDbAnnotationScale.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

#include <cmath>
#include <memory>

KORX_DEFINE_BUILTIN_CLASS(KoDbAnnotationScale, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbAnnotationScale", [] {
    return std::unique_ptr<KoDbObject>(new KoDbAnnotationScale);
});

// The finite test also turns away NaN and infinity.
bool isPositive(double units) {
    return std::isfinite(units) && units > 0.0;
}
} // namespace

// The quotient is tested too because two finite numbers can overflow when divided: 1e300 over
// 1e-300 is infinite, and scale() would return that.
bool KoDbAnnotationScale::isValid(const std::wstring& name, double paperUnits,
                                  double drawingUnits) {
    return !name.empty() && isPositive(paperUnits) && isPositive(drawingUnits) &&
           std::isfinite(paperUnits / drawingUnits);
}

Vorn::ErrorStatus KoDbAnnotationScale::set(const std::wstring& name, double paperUnits,
                                           double drawingUnits) {
    if (!isValid(name, paperUnits, drawingUnits))
        return Vorn::eRefused;
    return modify([&] {
        mName = name;
        mPaperUnits = paperUnits;
        mDrawingUnits = drawingUnits;
    });
}

// The order of name, paper units, drawing units is the file layout, and dwgInFields must read it
// the same way.
void KoDbAnnotationScale::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeString(mName);
    filer.writeDouble(mPaperUnits);
    filer.writeDouble(mDrawingUnits);
}

Vorn::ErrorStatus KoDbAnnotationScale::dwgInFields(KoDbDwgFiler& filer) {
    std::wstring name = filer.readString();
    const double paper = filer.readDouble();
    const double drawing = filer.readDouble();
    // The filer's status is checked once, after all three reads, and before any value is used.
    if (filer.status() != KoDbDwgFiler::eOk || !isValid(name, paper, drawing))
        return Vorn::eOpenFailed;
    mName = std::move(name);
    mPaperUnits = paper;
    mDrawingUnits = drawing;
    return Vorn::eOk;
}
