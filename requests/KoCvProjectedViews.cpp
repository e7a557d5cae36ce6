/*
 * Creates projected views through the back end that fits the document: the view computation fills
 * the caller's array itself, while the other path runs a helper job and copies out its ids.
 */
#include "requests/KoCvProjectedViews.h"

#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvCreateProjectedViewHelper.h"
#include "shell/IKoCvBackEnd.h"

bool KoCvProjectedViews::create(KoCvBaseProjectedViewRequestContext& context,
                                KoDbObjectIdArray& created) {
    if (koIsMerrowDoc())
        return IKoCvRequestBackEnd::get().viewCompute().createProjectedViews(context, created);
    // Lives until return, so it covers the whole transfer.
    const auto serverMode = IKoCvBackEnd::get().serverModeGuard();
    KoCvCreateProjectedViewHelper job(context);
    const bool ran = IKoCvRequestBackEnd::get().runIpcTransfer(job);
    for (const KoDbObjectId& id : job.createdViewRepIds())
        created.append(id);
    return ran;
}
