#include "server/KoCvDrawingMgr.h"

KoCvDrawingMgr::~KoCvDrawingMgr() = default;

KoCv::ErrorStatus KoCvDrawingMgr::getActiveBrkProject(KoString& /*name*/, bool& /*flag*/,
                                                      void* /*cookie*/) {
    return KoCv::eGeneralError;
}

KoCv::ErrorStatus KoCvDrawingMgr::refreshAllDocuments(void* /*cookie*/) {
    return KoCv::eGeneralError;
}
