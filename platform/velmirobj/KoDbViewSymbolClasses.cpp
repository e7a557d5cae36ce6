// The symbol and label entities drawn with drawing views, and their styles.

#include "kodb/KoDbDwgFile.h"
#include "kout/KoRxClass.h"
#include "velmirobj/KoDbDetailSymbol.h"
#include "velmirobj/KoDbDetailViewStyle.h"
#include "velmirobj/KoDbSectionSymbol.h"
#include "velmirobj/KoDbSectionViewStyle.h"
#include "velmirobj/KoDbViewLabel.h"

// The second argument names the parent class. Section and detail symbols hang under
// KoDbViewSymbol, so a kind test against it matches both, while labels descend straight from
// KoDbEntity.
KORX_DEFINE_BUILTIN_CLASS(KoDbViewSymbol, L"KoDbEntity")
KORX_DEFINE_BUILTIN_CLASS(KoDbSectionSymbol, L"KoDbViewSymbol")
KORX_DEFINE_BUILTIN_CLASS(KoDbDetailSymbol, L"KoDbViewSymbol")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewLabel, L"KoDbEntity")
KORX_DEFINE_BUILTIN_CLASS(KoDbSectionViewStyle, L"KoDbObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbDetailViewStyle, L"KoDbObject")

namespace {
// Nothing reads these constants: constructing them at program start ties each class name to the
// function that creates its object.
const KoDbDwgFile::FiledClass kSymbol(L"KoDbViewSymbol", kodbCreateFiled<KoDbViewSymbol>);
const KoDbDwgFile::FiledClass kSection(L"KoDbSectionSymbol", kodbCreateFiled<KoDbSectionSymbol>);
const KoDbDwgFile::FiledClass kDetail(L"KoDbDetailSymbol", kodbCreateFiled<KoDbDetailSymbol>);
const KoDbDwgFile::FiledClass kLabel(L"KoDbViewLabel", kodbCreateFiled<KoDbViewLabel>);
} // namespace

// Only the handle is stored, and a handle has meaning only within its own database, so an ID from
// another one is refused. A null ID is accepted and clears the owner.
Vorn::ErrorStatus KoDbViewSymbol::setOwningViewRep(const KoDbObjectId& viewRepId) {
    if (!viewRepId.isNull() && viewRepId.database() != database())
        return Vorn::eRefused;
    return change([&](KoDbViewSymbolState& s) { s.owningViewRep = viewRepId.handle(); });
}

Vorn::ErrorStatus KoDbViewSymbol::setIdentifier(const KoString& identifier) {
    return change([&](KoDbViewSymbolState& s) { s.identifier = identifier; });
}

Vorn::ErrorStatus KoDbSectionSymbol::setViewDirectionLeft(bool left) {
    return change([&](KoDbViewSymbolState& s) { s.viewDirectionLeft = left; });
}

Vorn::ErrorStatus KoDbSectionSymbol::setSectionPoints(const KoArray<KoGePoint3d>& points) {
    // The points are a member outside KoDbViewSymbolState, hence modify and not change; the
    // state's field list does not carry them.
    return modify([&] { mSectionPoints = points; });
}

Vorn::ErrorStatus KoDbDetailSymbol::setModelEdgeOrigin(const KoGePoint3d& origin) {
    return modify([&] { mModelEdgeOrigin = origin; });
}

Vorn::ErrorStatus KoDbDetailSymbol::setModelEdgeType(std::int32_t type) {
    // The same range as KoDbViewSymbolState::isValid, so the setter cannot store a state that
    // check rejects. The two must change together.
    if (type < 0 || type > 3)
        return Vorn::eRefused;
    return change([&](KoDbViewSymbolState& s) { s.modelEdgeType = type; });
}

Vorn::ErrorStatus KoDbDetailSymbol::setBoundaryType(std::int32_t type) {
    if (type != 0 && type != 1)
        return Vorn::eRefused;
    return change([&](KoDbViewSymbolState& s) { s.boundaryType = type; });
}

Vorn::ErrorStatus KoDbViewLabel::setText(const KoString& text) {
    return change([&](KoDbViewLabelState& s) { s.text = text; });
}

Vorn::ErrorStatus KoDbViewLabel::setVisibility(Visibility visibility) {
    // An enum can hold a cast integer that names no enumerator, so the value is tested before it
    // is stored.
    if (visibility != kVisible && visibility != kInvisible)
        return Vorn::eRefused;
    return change([&](KoDbViewLabelState& s) { s.visibility = visibility; });
}
