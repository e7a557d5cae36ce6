// The body sources are built in their own right elsewhere; until then a
// request that needs model-space or Merrow bodies fails its preparation,
// and one of model files alone never asks for them.

#include "requests/KoCvBodySources.h"

namespace KoCvViewRepUtil {

Vorn::ErrorStatus dumpModelSpaceBodies(KoDbDatabase*, const KoDbObjectIdArray&) {
    return Vorn::eGeneralFailure;
}

Vorn::ErrorStatus dumpMerrowBodies(KoDbDatabase*) {
    return Vorn::eGeneralFailure;
}

Vorn::ErrorStatus insureSnapshotBodiesNamingData(KoDbDatabase*, KoDbObjectIdArray&) {
    return Vorn::eGeneralFailure;
}

Vorn::ErrorStatus tagFaceColors(KoDbDatabase*, KoDbObjectIdArray&, KoCvFaceColorTags&) {
    return Vorn::eGeneralFailure;
}

} // namespace KoCvViewRepUtil
