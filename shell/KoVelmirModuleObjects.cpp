// The module-wide objects built when the library is attached, before the
// application object's attach runs. They are defined here, in one translation
// unit, so that they are built in this order.

#include "ViewCompute/KoDvFakeBrkAppMgr.h"
#include "kopal/KoPal.h"
#include "maintenance/KoCorvaneConstructionOverrule.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvDocInfo.h"

std::map<KoApDocument*, std::unique_ptr<KoCvDocInfo>> KoCvDocInfo::msDocInfoMap;
KoCvDocInfo KoCvDocInfo::msSDImodeDocInfo;
bool KoCvDocInfo::mIsUpdateOnIdle = !koIsMerrowDoc();

KoCvBrkAppMgr KoCvBrkAppMgr::msServerMgr;

KoCorvaneConstructionOverrule KoCorvaneConstructionOverrule::msOverrule;

KoDvFakeBrkAppMgr KoDvFakeBrkAppMgr::msInProcessMgr;
