/*
 * Defines the layer record's runtime class, with KoDbObject as parent.
 */
#include "kodb/KoDbLayerTableRecord.h"

#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbLayerTableRecord, L"KoDbObject")
