// The module-wide objects built when the library is attached, before the
// application object's attach runs. They are defined here, in one translation
// unit, so that they are built in this order. The lower layers reach the
// higher ones only through interfaces of their own, which are answered here
// with the objects behind them.

#include "ViewCompute/KoDvBackEnd.h"
#include "ViewCompute/KoDvFakeBrkAppMgr.h"
#include "kopal/KoPal.h"
#include "maintenance/KoCorvaneConstructionOverrule.h"
#include "maintenance/KoCvBdrReactor.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvEventsRequestContext.h"
#include "requests/KoCvViewRepUtilImpl.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvViewRepUtil.h"
#include "shell/KoCvCorvaneDVReactorInstance.h"
#include "shell/KoCvDocInfo.h"

std::map<KoApDocument*, std::unique_ptr<KoCvDocInfo>> KoCvDocInfo::msDocInfoMap;
KoCvDocInfo KoCvDocInfo::msSDImodeDocInfo;
bool KoCvDocInfo::mIsUpdateOnIdle = !koIsMerrowDoc();

KoCvBrkAppMgr KoCvBrkAppMgr::msServerMgr;

KoCorvaneConstructionOverrule KoCorvaneConstructionOverrule::msOverrule;

KoDvFakeBrkAppMgr KoDvFakeBrkAppMgr::msInProcessMgr;

namespace {

// Stateless and constant-initialised: ready before any module object is built.
constinit KoDvBackEnd gBackEnd;
constinit KoCvViewRepUtilImpl gViewRepUtil;

// The in-process manager for KoCvBrkAppMgr::instance.
struct Registrations {
    Registrations() { KoCvBrkAppMgr::registerInProcessMgr(&KoDvFakeBrkAppMgr::msInProcessMgr); }
} gRegistrations;

} // namespace

// The back end for the shell and the request layer, and the view-rep
// utilities for the shell.
IKoCvBackEnd& IKoCvBackEnd::get() {
    return gBackEnd;
}

IKoCvRequestBackEnd& IKoCvRequestBackEnd::get() {
    return gBackEnd;
}

IKoCvViewRepUtil& IKoCvViewRepUtil::get() {
    return gViewRepUtil;
}

// The reactor belongs to the view-maintenance layer, which the shell does not
// name: it is made here, at the first call, and kept to process exit.
KoCvBdrReactor* KoCvCorvaneDVReactorInstance::editorReactor() {
    static KoCvBdrReactor reactor;
    return &reactor;
}

// The request contexts of the command stack belong to the request layer,
// which the shell does not name.
KoCvEventsRequestContext* KoCvDocInfo::newEventsRequestContext() {
    return new KoCvEventsRequestContext;
}

void KoCvDocInfo::deleteEventsRequestContext(KoCvEventsRequestContext* context) {
    delete context;
}
