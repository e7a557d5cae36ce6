// The member file of a member view, and the body overrides of a view.

#include "requests/KoCvViewRepUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "requests/IKoCvViewSourceDocInfoQuery.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepBodyManagerUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"

namespace {
bool isSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool holds(const IKoCvViewSourceDocInfoQuery::Names& names, const std::wstring& name) {
    for (const KoString& candidate : names)
        if (candidate.str() == name)
            return true;
    return false;
}
} // namespace

Vorn::ErrorStatus KoCvViewRepUtil::memberParentFilePath(const KoDbViewRepInfo* info,
                                                        KoString& path) {
    if (!info)
        return Vorn::eLayoutScanFailed;
    const std::wstring& full = info->fullFileName();
    path = KoString(full);
    if (info->sourceType() != KoDbViewRep::kFile || info->memberName().empty())
        return Vorn::eOk;
    // A separator in the first place is a root, not a folder to cut at.
    std::size_t separator = full.size();
    while (separator > 1 && !isSeparator(full[separator - 1]))
        --separator;
    if (separator <= 1)
        return Vorn::eOk;
    const std::size_t dot = full.rfind(L'.');
    const std::wstring extension =
        dot != std::wstring::npos && dot >= separator ? full.substr(dot) : std::wstring();
    path = KoString(full.substr(0, separator - 1) + extension);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoCvViewRepUtil::syncRepresentationsForMember(IKoCvViewSourceDocInfoQuery* query,
                                                                KoDbViewRepInfo* info,
                                                                bool useMemberPath) {
    if (!query || !info)
        return Vorn::eRefused;
    KoString parentFile(info->fullFileName());
    if (useMemberPath)
        memberParentFilePath(info, parentFile);
    KoString memberFile;
    if (IKoCvBackEnd::get().appMgr().drawingMgr().getMemberFile(
            parentFile, KoString(info->memberName()), KoString(), memberFile) != KoCv::eOk)
        return Vorn::eInvalidId;
    // The query is emptied first, and an empty member file is no description.
    if (query->query(memberFile, true) != KoCv::eOk)
        return Vorn::eInvalidId;
    if (!holds(query->designViews(), info->designView()))
        info->setDesignView(query->activeDesignView());
    if (!holds(query->LODs(), info->LOD()))
        info->setLOD(query->activeLOD());
    info->setPositionalName(query->activePosVar());
    return Vorn::eOk;
}

// A view that cannot be changed, or whose overrides the server could not
// dump or the view could not load, has not had its overrides loaded: each
// answers a failing status.
Vorn::ErrorStatus KoCvViewRepUtil::loadBodyOverrides(const KoDbObjectId& viewRepId) {
    if (viewRepId.isNull())
        return Vorn::eOpenFailed;
    IKoCvBrkAppMgr& manager = IKoCvBackEnd::get().appMgr();
    IKoCvBdrWrapper* wrapper = manager.bdrWrapper(viewRepId.database(), false, false);
    if (!wrapper)
        return Vorn::eNoDocument;
    if (wrapper->drawingDocumentId() == 0)
        return Vorn::eInvalidId;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
    if (viewRep.openStatus() != Vorn::eOk)
        return viewRep.openStatus();
    if (viewRep->sourceType() == KoDbViewRep::kFile)
        return Vorn::eOk;
    if (manager.drawingMgr().dumpViewBodyOverrides(
            wrapper->drawingDocumentId(), viewRep->briskenDrawingViewId(),
            KoDbViewRepBodyManagerUtil::configurationPath(viewRepId),
            *KoCorvaneUtil::defaultQSKVersion()) != KoCv::eOk)
        return Vorn::eGeneralFailure;
    KoDbViewRepBodyManager* bodies = viewRep->impViewRep()->bodyManager();
    return bodies ? bodies->loadBodyOverrides() : Vorn::eOk;
}
