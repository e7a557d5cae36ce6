#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewSymbol.h"

#include "kout/KoRxClass.h"

namespace {
const KoRxBuiltInClass kViewBorderClass(L"KoDbViewBorder", L"KoRxObject");
const KoRxBuiltInClass kViewSymbolClass(L"KoDbViewSymbol", L"KoRxObject");
} // namespace

KoRxClass* KoDbViewBorder::isA() const {
    return desc();
}
KoRxClass* KoDbViewBorder::desc() {
    return kViewBorderClass.desc();
}
KoRxClass* KoDbViewSymbol::isA() const {
    return desc();
}
KoRxClass* KoDbViewSymbol::desc() {
    return kViewSymbolClass.desc();
}
