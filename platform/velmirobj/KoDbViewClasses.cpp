/*
 * Defines the runtime classes with KoRxObject named as their parent.
 */
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewSymbol.h"

#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewBorder, L"KoRxObject")
KORX_DEFINE_BUILTIN_CLASS(KoDbViewSymbol, L"KoRxObject")
