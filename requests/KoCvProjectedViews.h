#pragma once
// The projected views of a base-and-projected context, made by the back end
// of the mode: in desktop mode by the server, whose blocks stream in through
// one transfer; in cloud-model mode by the view computation.

#include "kodb/KoDbObjectId.h"

class KoCvBaseProjectedViewRequestContext;

namespace KoCvProjectedViews {

// Appends the view reps made to created, also when a later one failed; false
// when the back end failed.
bool create(KoCvBaseProjectedViewRequestContext& context, KoDbObjectIdArray& created);

} // namespace KoCvProjectedViews
