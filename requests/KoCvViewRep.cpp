/*
 * Picks and owns the request context that fits a command's action, then readies it in two steps.
 * The constructor chooses the context once. After that, initialize gives its description a
 * database, a layout and, for an existing view, that view's data, and prepareRequest uses the
 * database to find the server drawing it stores in the context. The order matters, because
 * prepareRequest reads the database and the editing flag that initialize sets. A static flag
 * shared by the whole process keeps the desktop set-up from running again once it is done.
 */
#include "requests/KoCvViewRep.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoApStatusObject.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kopal/KoPal.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvCutViewRequestContext.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvLongOperationScope.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"

bool KoCvViewRep::msBackEndSetUp = false;

namespace {

constexpr unsigned kPreparingViewsText = 570;
constexpr Vorn::ErrorStatus kNothingToPrepare = Vorn::eInvalidId;
constexpr Vorn::ErrorStatus kNoWorkingDatabase = Vorn::eRefused;

// The host's status object shows the text while the scope lasts.
class StatusScope {
public:
    // The pointer is null both when nothing is to be shown and when the host has no status object;
    // the destructor tests the same pointer, so a start is matched by one end.
    explicit StatusScope(bool show) : mObject(show ? koapStatusObject() : nullptr) {
        if (mObject)
            mObject->start(KoCorvaneUtil::loadResourceString(kPreparingViewsText));
    }
    ~StatusScope() {
        if (mObject)
            mObject->end();
    }
    // A copy would call end a second time for one start.
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    KoApStatusObject* mObject;
};

std::unique_ptr<KoCvViewRequestContext> contextFor(KoCvViewRep::CreateActionType action,
                                                   const KoDbObjectId& viewRepId) {
    std::unique_ptr<KoCvViewRequestContext> context;
    KoDbViewRep::ViewType type = KoDbViewRep::kBaseView;
    switch (action) {
    case KoCvViewRep::kBase:
        // A base view returns early, without a view type being set on its description.
        return std::make_unique<KoCvBaseProjectedViewRequestContext>();
    case KoCvViewRep::kProjected:
        context = std::make_unique<KoCvBaseProjectedViewRequestContext>();
        type = KoDbViewRep::kProjectedView;
        break;
    case KoCvViewRep::kSection:
        context = std::make_unique<KoCvCutViewRequestContext>();
        type = KoDbViewRep::kSectionView;
        break;
    case KoCvViewRep::kDetail:
        context = std::make_unique<KoCvCutViewRequestContext>();
        type = KoDbViewRep::kDetailView;
        break;
    // kSketch lands here as well as kNoAction: with a view rep id it becomes an edit context,
    // without one the holder stays empty and both preparation steps answer 2.
    default:
        if (viewRepId.isNull())
            return nullptr;
        context = std::make_unique<KoCvViewRequestContext>();
        context->viewRepInfo()->setViewRepId(viewRepId);
        return context;
    }
    context->viewRepInfo()->setViewType(type);
    return context;
}

} // namespace

KoCvViewRep::KoCvViewRep(CreateActionType action, const KoDbObjectId& viewRepId)
    : mContext(contextFor(action, viewRepId)) {}

KoCvViewRep::KoCvViewRep(const KoDbObjectId& viewRepId) : KoCvViewRep(kNoAction, viewRepId) {}

KoCvViewRep::~KoCvViewRep() = default;

Vorn::ErrorStatus KoCvViewRep::initialize() {
    const bool desktop = !koIsMerrowDoc();
    // Whether the text shows is settled here, before the set-up below raises the flag, and the
    // destructor ends it on the early returns too.
    const StatusScope status(desktop && !msBackEndSetUp);
    const KoCvLongOperationScope longOperation;
    IKoCvBrkAppMgr& manager = IKoCvBackEnd::get().appMgr();
    KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    // The back end is initialised even without a description, since that call comes first in the
    // condition.
    if (manager.initialize() != KoCv::eOk || !info)
        return kNothingToPrepare;
    if (!info->database()) {
        KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
        if (!working)
            return kNoWorkingDatabase;
        info->setDatabase(working);
        mContext->setDatabase(working);
    }
    KoApDocManager* documents = koDocManagerPtr();
    const KoApDocument* current = documents ? documents->curDocument() : nullptr;
    // Without a current document that has a database the flag stays down, so a later call tries
    // the set-up again.
    if (desktop && !msBackEndSetUp && current && current->database()) {
        IKoCvDrawingMgr& drawings = manager.drawingMgr();
        // Global styles are switched only around the library load, and switched back only if this
        // call succeeded.
        const bool stylesOff = drawings.disableGlobalStyles(true) == KoCv::eOk;
        if (drawings.loadBriskenServerDlls() == KoCv::eOk)
            manager.clearNonworkingDatabasesTransactions(info->database());
        if (stylesOff)
            drawings.disableGlobalStyles(false);
        msBackEndSetUp = true;
    }
    if (info->layoutId().isNull()) {
        KoDbObjectId layoutId;
        if (const Vorn::ErrorStatus layout = KoDbViewRepUtil::getActiveLayoutId(layoutId);
            layout != Vorn::eOk)
            return layout;
        info->setLayoutId(layoutId);
    }
    // The editing flag set here keeps prepareRequest from taking an existing base view for a new
    // one.
    if (!info->viewRepId().isNull()) {
        info->setEditing(true);
        KoCvViewRepUtil::initialViewRepInfo(info->viewRepId(), info, nullptr);
    } else if (info->allowRemoveHiddenLine() && info->viewStyleType() == 1) {
        info->setAllowRemoveHiddenLine(false);
    }
    return Vorn::eOk;
}

int KoCvViewRep::prepareRequest() {
    KoDbViewRepInfo* info = mContext ? mContext->viewRepInfo() : nullptr;
    if (!info)
        return kNothingToPrepare;
    // True only for a base view that is not being edited. A new projected view passes false twice
    // below, so it needs a server drawing that is already there and gets 2 without one.
    const bool newBaseView =
        !info->isEditing() && KoDbViewRepUtil::isBaseViewType(info->viewType());
    IKoCvBdrWrapper* wrapper =
        IKoCvBackEnd::get().appMgr().bdrWrapper(info->database(), newBaseView, newBaseView);
    if (!wrapper)
        return kNothingToPrepare;
    mContext->setBdrWrapper(wrapper);
    // A file view keeps the file name it has; so does a view whose drawing yields no manager, and
    // the result is still 0.
    const KoDbViewRepModelSpaceViewMgr* bodies =
        info->sourceType() == KoDbViewRep::kFile
            ? nullptr
            : KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(info->database(), true,
                                                                          KoString());
    if (bodies && info->sourceType() == KoDbViewRep::kModelSpace)
        info->setFullFileName(bodies->manifestFilePath());
    else if (bodies && info->sourceType() == KoDbViewRep::kMerrow)
        info->setFullFileName(bodies->merrowManifestFilePath());
    return 0;
}
