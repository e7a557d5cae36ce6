#include "requests/KoCvViewRep.h"

#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvCutViewRequestContext.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBrkAppMgr.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

constexpr int kPrepared = 0;
constexpr int kNotPrepared = 2;

template <class Context>
std::unique_ptr<KoCvViewRequestContext> contextOf(KoDbViewRep::ViewType type) {
    auto context = std::make_unique<Context>();
    context->viewRepInfo()->setViewType(type);
    return context;
}

} // namespace

KoCvViewRep::KoCvViewRep(CreateActionType action, const KoDbObjectId& viewRepId) {
    switch (action) {
    case kBase:
        mContext = std::make_unique<KoCvBaseProjectedViewRequestContext>();
        break;
    case kProjected:
        mContext = contextOf<KoCvBaseProjectedViewRequestContext>(KoDbViewRep::kProjectedView);
        break;
    case kSection:
        mContext = contextOf<KoCvCutViewRequestContext>(KoDbViewRep::kSectionView);
        break;
    case kDetail:
        mContext = contextOf<KoCvCutViewRequestContext>(KoDbViewRep::kDetailView);
        break;
    default:
        if (!viewRepId.isNull()) {
            mContext = std::make_unique<KoCvViewRequestContext>();
            mContext->viewRepInfo()->setViewRepId(viewRepId);
        }
        break;
    }
}

KoCvViewRep::KoCvViewRep(const KoDbObjectId& viewRepId) : KoCvViewRep(kNoAction, viewRepId) {}

KoCvViewRep::~KoCvViewRep() = default;

int KoCvViewRep::prepareRequest() {
    KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    if (info == nullptr)
        return kNotPrepared;
    const bool newBase = !info->isEditing() && KoDbViewRepUtil::isBaseViewType(info->viewType());
    IKoCvBdrWrapper* wrapper =
        IKoCvBackEnd::get().appMgr().bdrWrapper(info->database(), newBase, newBase);
    if (wrapper == nullptr)
        return kNotPrepared;
    mContext->setBdrWrapper(wrapper);
    // The model space's and the Merrow design's manifests come with the body sources.
    if (info->sourceType() == KoDbViewRep::kModelSpace ||
        info->sourceType() == KoDbViewRep::kMerrow)
        return kNotPrepared;
    return kPrepared;
}
