// The editor becoming its document's view editor, with the source query of
// its view, and the two small ribbon operations.

#include "editor/KoCvViewEditorImpl.h"

#include "editor/KoCvMessage.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvCmdUtil.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvLongOperationScope.h"
#include "velmirobj/KoDbViewRepInfo.h"

namespace {

constexpr unsigned kNoServerDrawing = 40031;
constexpr unsigned kModelFileUnavailable = 189;
constexpr unsigned kSourceUnavailable = 190;
constexpr unsigned kEmptyDocument = 502;

// Statuses outside these cases, eOk among them, print nothing, so a new failure status stays
// silent here until it gets a case of its own.
void reportQueryStatus(KoCv::ErrorStatus status, const KoDbViewRepInfo& info) {
    const KoString fileName(info.fullFileName());
    switch (status) {
    case KoCv::eViewSourceUnresolved:
        KoCvCmdUtil::showUnresolvedSource(info.fullFileName());
        break;
    case KoCv::eDocumentUnavailable:
    case KoCv::eOutOfDateFactoryWithoutMembers:
    case KoCv::eDocumentExclusivelyOwned:
    case KoCv::eOpenViewSourceFailed:
    case KoCv::eInvalidInputFile:
        KoCvMessage::echo(info.sourceType() == KoDbViewRep::kFile ? kModelFileUnavailable
                                                                  : kSourceUnavailable,
                          {fileName});
        break;
    case KoCv::eEmptyDocument:
        KoCvMessage::echo(kEmptyDocument, {fileName});
        break;
    default:
        break;
    }
}

} // namespace

KoCv::ErrorStatus KoCvViewEditorImpl::setAsViewEditor(KoCvDocInfo*& docInfo, KoDbViewRepInfo* info,
                                                      const KoDbViewRepInfo* baseInfo) {
    // Cleared first so that the early returns below hand back null. Once the document state is
    // found it stays set, even when a later step fails, so a caller has to read the status and not
    // just test the pointer.
    docInfo = nullptr;
    if (mDocument == nullptr)
        return KoCv::eGeneralError;
    docInfo = KoCvDocInfo::getDocInfo(mDocument);
    if (docInfo == nullptr)
        return KoCv::eGeneralError;
    KoDbDatabase* database = mDocument->database();
    if (database == nullptr)
        return KoCv::eGeneralError;

    // The other module and the service host see the activation as one piece
    // of long work, also when it ends early.
    const KoCvLongOperationScope longWork;
    // This test stands before anything in the editor changes: without a server drawing the view
    // info, the source query and the registered view editor all stay as they were.
    KoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(database, true, true);
    if (wrapper == nullptr || wrapper->drawingDocumentId() == 0) {
        KoCvMessage::print(kNoServerDrawing);
        return KoCv::eDocumentUnavailable;
    }
    // Must come before initDocInfoQuery(), which takes the source type, file name and level of
    // detail from the active description. With a null info the query answers eGeneralError, the
    // report is skipped because it needs the description, and the editor is still registered.
    setActiveViewRepInfo(info);
    const KoCv::ErrorStatus status = initDocInfoQuery();
    if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
        host->sourceDocumentQueried();
    if (info != nullptr)
        reportQueryStatus(status, *info);
    docInfo->setViewEditor(this);
    setBaseViewRepInfo(baseInfo);
    return status;
}

KoCv::ErrorStatus KoCvViewEditorImpl::initDocInfoQuery() {
    if (mViewInfo == nullptr)
        return KoCv::eGeneralError;
    return initDocInfoQuery(mViewInfo->sourceType(), KoString(mViewInfo->fullFileName()));
}

KoCv::ErrorStatus KoCvViewEditorImpl::initDocInfoQuery(KoDbViewRep::SourceType sourceType,
                                                       const KoString& fileName) {
    // A source other than a file gets a new query object, so a pointer taken earlier from
    // sourceDocInfoQuery() is no longer valid. A file source keeps the object it finds and queries
    // it again.
    if (sourceType != KoDbViewRep::kFile) {
        mQuery = std::make_unique<KoCvViewSourceDocInfoQuery>(sourceType);
        return KoCv::eOk;
    }
    if (!mQuery)
        mQuery = std::make_unique<KoCvViewSourceDocInfoQuery>(sourceType);
    // Tested only after the query object is made, so even an empty file name leaves mQuery
    // non-null for the code that reads it.
    if (fileName.isEmpty())
        return KoCv::eGeneralError;
    KoString name = fileName;
    // The level of detail is read from the edited description, not from the arguments, so
    // setActiveViewRepInfo() decides which document a file name leads to.
    if (mViewInfo != nullptr && !mViewInfo->LOD().empty()) {
        // The level of detail names its own document; an empty answer is
        // refused by the query.
        KoString fullName;
        KoCvBrkAppMgr::instance().drawingMgr().getFullDocumentName(
            fileName, KoString(mViewInfo->LOD()), fullName, nullptr);
        name = fullName;
    }
    return mQuery->query(name, true);
}

bool KoCvViewEditorImpl::getCmdEcho() {
    return KoCvMessage::isEchoOn();
}

// The request is set before the data items are updated, so that the ribbon can find it when it
// reads them. Passing false does not withdraw a request that is already pending.
void KoCvViewEditorImpl::updateRibbon(bool repopulate) {
    if (repopulate)
        setRepopulateRibbonRequest(true);
    koedUpdateDataItems(true);
}
