#pragma once
// The body sources that the view-compute requests prepare before the server
// computes: the model-space and Merrow bodies written for the back end, and
// the naming data and face colour marks the snapshot's solids get first.
// Statuses are the host's (0 success).

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"
#include "kout/VornStatus.h"

class KoDbDatabase;
class KoQskFace;

// The faces of one solid that tagFaceColors newly marked with
// "Corvane_Color_Face" (the kernel's faces, valid while the solid is).
struct KoCvFaceColorTag {
    KoDbObjectId solidId;
    KoArray<KoQskFace*> faces;
};
using KoCvFaceColorTags = KoArray<KoCvFaceColorTag>;

namespace KoCvViewRepUtil {

// Writes the database's model-space bodies for the back end when its
// snapshot is out of date, not loaded yet, or some bodies changed.
Vorn::ErrorStatus dumpModelSpaceBodies(KoDbDatabase* database,
                                       const KoDbObjectIdArray& changedBodies);
// The same for the active Merrow source.
Vorn::ErrorStatus dumpMerrowBodies(KoDbDatabase* database);
// Gives the snapshot's bodies that lack it their mandatory persistent naming
// data; bodies receives those.
Vorn::ErrorStatus insureSnapshotBodiesNamingData(KoDbDatabase* database, KoDbObjectIdArray& bodies);
// Marks the faces of the snapshot's solids whose colour or material differs
// from the solid's; a solid it marked anew joins changedBodies.
Vorn::ErrorStatus tagFaceColors(KoDbDatabase* database, KoDbObjectIdArray& changedBodies,
                                KoCvFaceColorTags& tags);

} // namespace KoCvViewRepUtil
