#include "requests/BdrRequestsHelper.h"

#include "requests/KoCvViewStandardWord.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvErrorList.h"

HRESULT BdrRequestsHelper::setViewStandardSetting(std::uint32_t documentId,
                                                  const KoDbViewRepStandardInfo* standard) {
    if (documentId == 0 || standard == nullptr)
        return E_POINTER;
    const std::uint32_t word =
        KoCvViewStandardWord::encode(*standard, KoCorvaneUtil::isViewUpdateAutoOff());
    if (IKoCvBackEnd::get().appMgr().drawingMgr().setViewStandardSetting(documentId, word) !=
        KoCv::eOk) {
        KoCv::addError(KoCv::eSetStandardSettingFailed, "BdrRequestsHelper", 333);
        return E_FAIL;
    }
    return S_OK;
}
