// The module-wide objects built when the library is attached, before the
// application object's attach runs. They are defined here, in one translation
// unit, so that they are built in this order. The lower layers reach the
// higher ones only through interfaces of their own, which are registered
// here as soon as the objects behind them exist.

#include "ViewCompute/KoDvFakeBrkAppMgr.h"
#include "kopal/KoPal.h"
#include "maintenance/KoCorvaneConstructionOverrule.h"
#include "maintenance/KoCvBdrReactor.h"
#include "server/KoCvBackEnd.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/KoCvCorvaneDVReactorInstance.h"
#include "shell/KoCvDocInfo.h"

std::map<KoApDocument*, std::unique_ptr<KoCvDocInfo>> KoCvDocInfo::msDocInfoMap;
KoCvDocInfo KoCvDocInfo::msSDImodeDocInfo;
bool KoCvDocInfo::mIsUpdateOnIdle = !koIsMerrowDoc();

KoCvBrkAppMgr KoCvBrkAppMgr::msServerMgr;

KoCorvaneConstructionOverrule KoCorvaneConstructionOverrule::msOverrule;

KoDvFakeBrkAppMgr KoDvFakeBrkAppMgr::msInProcessMgr;

namespace {

KoCvBackEnd gBackEnd;

// The in-process manager for KoCvBrkAppMgr::instance; the back end for the
// shell's utilities and the request layer.
struct Registrations {
    Registrations() {
        KoCvBrkAppMgr::registerInProcessMgr(&KoDvFakeBrkAppMgr::msInProcessMgr);
        IKoCvBackEnd::registerBackEnd(&gBackEnd);
    }
} gRegistrations;

} // namespace

// The reactor belongs to the view-maintenance layer, which the shell does not
// name: it is made here, at the first call, and kept to process exit.
KoCvBdrReactor* KoCvCorvaneDVReactorInstance::editorReactor() {
    static KoCvBdrReactor reactor;
    return &reactor;
}
