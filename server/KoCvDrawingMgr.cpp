// Drawing-manager operations on server documents, body state, standards,
// transactions, the project and the connection.

#include "server/KoCvDrawingMgr.h"

#include "server/KoCvDrawingMgrCall.h"
#include "server/KoCvServerModeGuard.h"

using KoCvDrawingMgrCall::checked;
using KoCvDrawingMgrCall::checkedRead;
using KoCvDrawingMgrCall::fail;
using KoCvDrawingMgrCall::kNoRecord;
using Client = BrkDrawingManagerCOM;
using S = KoCv::ErrorStatus;

namespace {

// Runs call(client) inside the server-mode bracket: the server works in its
// own mode for the call and gets its former mode back afterwards.
template <class Call>
HRESULT inServerMode(Client& client, Call call) {
    // The result is computed before the guard is destroyed, so the whole client call runs in
    // server mode, and the former mode comes back on every way out, an exception included.
    KoCvServerModeGuard guard;
    return call(client);
}

} // namespace

KoCvDrawingMgr::~KoCvDrawingMgr() = default;

// The client records its own failure {114, no file, 0}.
S KoCvDrawingMgr::addMarshalInterThreadDrawingManager(void** cookie) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    // The client answers with an ErrorStatus here, not an HRESULT, so it is compared with eOk;
    // FAILED looks only for negative values and would let a status such as 114 pass as success.
    // The status is translated without fail, which would add a second record to the client's own.
    return KoCvBrkAppMgr::comClient()->addMarshalInterThreadDrawingManager(cookie) == KoCv::eOk
               ? KoCv::eOk
               : KoCv::eMarshalInterfaceFailed;
}

S KoCvDrawingMgr::releaseMarshalInterThreadDrawingManager(void* cookie) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    // The client's result is not looked at: once the connection check has passed, the answer is
    // eOk.
    KoCvBrkAppMgr::comClient()->releaseMarshalInterThreadDrawingManager(cookie);
    return KoCv::eOk;
}

S KoCvDrawingMgr::openCachedDrawingDoc(const KoString& file, bool flag, DocId& doc) {
    const S status = checked(KoCv::eOpenCachedDrawingFailed, 916, [&](Client& c) {
        return c.openCachedDrawingDoc(file, flag, &doc, nullptr);
    });
    // A document id of 0 stands for no document, so a success that brings 0 is turned into a
    // failure. When the call itself failed, status is no longer eOk and this test is skipped,
    // which keeps the failure to one record.
    if (status == KoCv::eOk && doc == 0)
        return fail(KoCv::eOpenCachedDrawingFailed, 916);
    return status;
}

S KoCvDrawingMgr::setVornDWG(DocId doc, bool hostDrawing) {
    // A failed connection check returns its own status and the client is not called, so a caller
    // can tell a lost server from a server that refused the flag. The same holds for every
    // operation that goes through checked.
    return checked(KoCv::eSetVornDwgFailed, 417,
                   [&](Client& c) { return c.setVornDWG(doc, hostDrawing, nullptr); });
}

S KoCvDrawingMgr::isVornDWG(DocId doc, bool& hostDrawing) {
    // Shares its failure status with setVornDWG; only the recorded number, 428 here and 417 there,
    // tells a failed read from a failed write.
    return checked(KoCv::eSetVornDwgFailed, 428,
                   [&](Client& c) { return c.isVornDWG(doc, &hostDrawing, nullptr); });
}

S KoCvDrawingMgr::getUnresolvedFilesCount(DocId doc, std::uint32_t& count) {
    // Zeroed before the connection check, so a caller that ignores the status reads 0 and not a
    // stale count when the server is gone.
    count = 0;
    return checked(KoCv::eUnresolvedFilesCountFailed, 658, [&](Client& c) {
        // The bracket sits inside checked, so the mode is switched only after the connection has
        // been found good.
        return inServerMode(
            c, [&](Client& m) { return m.getUnresolvedFilesCount(doc, &count, nullptr); });
    });
}

S KoCvDrawingMgr::isDWGBodyLoaded(DocId doc, bool& loaded, void* cookie) {
    // The body and model-space operations all fail with eGeneralError and differ only in the
    // recorded number. The cookie is handed to the client unchanged; operations without that
    // parameter pass null.
    return checked(KoCv::eGeneralError, 671,
                   [&](Client& c) { return c.isDWGBodyLoaded(doc, &loaded, cookie); });
}

S KoCvDrawingMgr::loadDWGBody(DocId doc, const KoString& bodyFile, void* cookie) {
    return checked(KoCv::eGeneralError, 683,
                   [&](Client& c) { return c.loadDWGBody(doc, bodyFile, cookie); });
}

S KoCvDrawingMgr::setModelSpaceDirty(DocId doc, bool dirty, void* cookie) {
    return checked(KoCv::eGeneralError, 695,
                   [&](Client& c) { return c.setModelSpaceDirty(doc, dirty, cookie); });
}

S KoCvDrawingMgr::getModelRepInfos(const KoString& modelFile, kobk::KoDbModelRepInfos& infos) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    // The HRESULT is kept instead of going through checked, because its facility and code decide
    // which status is answered.
    const HRESULT hr = inServerMode(*KoCvBrkAppMgr::comClient(), [&](Client& c) {
        return c.getModelRepInfos(modelFile, infos, nullptr);
    });
    // Either condition is enough: facility 4 with whatever code, or code 5005 with whatever
    // facility. So 0x8004138D matches on both counts and 0x8007138D on its low word, 0x138D, which
    // is 5005. E_FAIL, 0x80004005, has facility 0 and code 0x4005, so it falls through to
    // eModelRepInfosFailed.
    if (KoCvDrawingMgrCall::isServerFacility(hr) ||
        (static_cast<std::uint32_t>(hr) & 0xFFFFu) == 5005u)
        return fail(KoCv::eInvalidInputFile, 712);
    return FAILED(hr) ? fail(KoCv::eModelRepInfosFailed, 716) : KoCv::eOk;
}

S KoCvDrawingMgr::getOutOfDateReferences(DocId doc, const ViewIds& views,
                                         KoArray<KoString>& names) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    // A zero id is turned down only after the connection check, and without an error record, so a
    // lost server is reported first.
    if (doc == 0)
        return KoCv::eOutOfDateReferencesFailed;
    // Emptied only once both checks have passed; an early return leaves the caller's names as they
    // were, while a failing server call does not bring them back.
    names.removeAll();
    const HRESULT hr = inServerMode(*KoCvBrkAppMgr::comClient(), [&](Client& c) {
        return c.getOutOfDateReferences(doc, views, names, nullptr);
    });
    return FAILED(hr) ? fail(KoCv::eOutOfDateReferencesFailed, 735) : KoCv::eOk;
}

S KoCvDrawingMgr::getViewSourceDocInfo(const KoString& modelFile, kobk::ViewSourceDocInfo& info) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    const HRESULT hr = inServerMode(*KoCvBrkAppMgr::comClient(), [&](Client& c) {
        return c.getViewSourceDocInfo(modelFile, info, nullptr);
    });
    struct Mapped {
        std::uint32_t code;
        S status;
        std::int32_t line;
    };
    // Each row turns one server code into the status and the recorded number of its failure. Codes
    // 5005 and 5007 have no row, so a failing HRESULT that carries them ends as
    // eViewSourceCodeInfoFailed.
    static constexpr Mapped kMapped[] = {
        {5001, KoCv::eViewSourceUnresolved, 754},
        {5002, KoCv::eOutOfDateFactoryWithoutMembers, 757},
        {5003, KoCv::eDocumentExclusivelyOwned, 760},
        {5004, KoCv::eOpenViewSourceFailed, 763},
        {5006, KoCv::eEmptyDocument, 766},
    };
    // This has to come before the FAILED test, because isServerCode ignores the severity bit:
    // 0x80041389 and 0x00041389 both carry facility 4 and code 5001, and both answer
    // eViewSourceUnresolved, though FAILED would call the second a success.
    for (const Mapped& m : kMapped)
        if (KoCvDrawingMgrCall::isServerCode(hr, m.code))
            return fail(m.status, m.line);
    return FAILED(hr) ? fail(KoCv::eViewSourceCodeInfoFailed, 770) : KoCv::eOk;
}

S KoCvDrawingMgr::setShadedViewOption(std::uint32_t colour, int resolution, void* cookie) {
    return checked(KoCv::eShadedViewOptionFailed, 800,
                   [&](Client& c) { return c.setShadedViewOption(colour, resolution, cookie); });
}

S KoCvDrawingMgr::getMemberFile(const KoString& modelFile, const KoString& member,
                                const KoString& third, KoString& memberFile) {
    const S status = checked(KoCv::eMemberFileFailed, 835, [&](Client& c) {
        return inServerMode(c, [&](Client& m) {
            return m.getMemberFile(modelFile, member, third, &memberFile, nullptr);
        });
    });
    // A success takes eMemberFileFailed records off the error stack, so one left by an earlier
    // attempt is not shown for a member file that has now been found.
    if (status == KoCv::eOk)
        KoCv::removeErrors(KoCv::errorStack(), KoCv::eMemberFileFailed);
    return status;
}

S KoCvDrawingMgr::disableGlobalStyles(bool disable) {
    return checked(KoCv::eDisableGlobalStylesFailed, 853,
                   [&](Client& c) { return c.disableGlobalStyles(disable, nullptr); });
}

S KoCvDrawingMgr::setDrawingManualUpdate(DocId doc, bool manual) {
    return checked(KoCv::eManualUpdateFlagFailed, 1012,
                   [&](Client& c) { return c.setDrawingManualUpdate(doc, manual, nullptr); });
}

S KoCvDrawingMgr::isDrawingManualUpdate(DocId doc, bool& manual) {
    return checked(KoCv::eManualUpdateFlagFailed, 1025,
                   [&](Client& c) { return c.isDrawingManualUpdate(doc, &manual, nullptr); });
}

S KoCvDrawingMgr::getBrkQSKVersion(kobk::QSKVersion& version) {
    return checked(KoCv::eQskVersionFailed, 1087,
                   [&](Client& c) { return c.getBrkQSKVersion(version, nullptr); });
}

S KoCvDrawingMgr::updateConfigurations(DocId doc) {
    return checked(KoCv::eUpdateDrawingConfigurationsFailed, 1203,
                   [&](Client& c) { return c.updateConfigurations(doc, nullptr); });
}

S KoCvDrawingMgr::getViewStandardSetting(DocId doc, std::uint32_t& flags) {
    // Flags of 0 can be a genuine reply, so the value cannot show whether anything was read;
    // checkedRead therefore fails when the call succeeds without a reply.
    return checkedRead(KoCv::eGetStandardSettingFailed, 1277,
                       [&](Client& c) { return c.getViewStandardSetting(doc, &flags, nullptr); });
}

S KoCvDrawingMgr::setViewStandardSetting(DocId doc, std::uint32_t flags) {
    return checked(KoCv::eSetStandardSettingFailed, 1289,
                   [&](Client& c) { return c.setViewStandardSetting(doc, flags, nullptr); });
}

S KoCvDrawingMgr::getDrawingReferences(DocId doc, const std::vector<DocId>& documents,
                                       std::vector<kobk::DrawingReference>& refs) {
    // The client takes the ids as a DocumentIdList. A local captured by reference is enough,
    // because checked runs the lambda before it returns.
    const kobk::DocumentIdList copy(documents);
    return checked(KoCv::eReferencesInfoFailed, 1314,
                   [&](Client& c) { return c.getDrawingReferences(doc, copy, refs, nullptr); });
}

S KoCvDrawingMgr::setDocumentDirty(DocId doc, bool dirty) {
    return checked(KoCv::eSetDocumentDirtyFailed, 1486,
                   [&](Client& c) { return c.setDocumentDirty(doc, dirty, nullptr); });
}

S KoCvDrawingMgr::fixupBodyOccInfo(DocId doc, const KoString& name) {
    // Unlike getOutOfDateReferences, a zero id is refused before the connection check and with a
    // record. Its number, 1495, sets it apart from a failed server call, 1502.
    if (doc == 0)
        return fail(KoCv::eFixBodyOccurrenceFailed, 1495);
    return checked(KoCv::eFixBodyOccurrenceFailed, 1502,
                   [&](Client& c) { return c.fixupBodyOccInfo(doc, name, nullptr); });
}

S KoCvDrawingMgr::loadBriskenServerDlls() {
    return checked(KoCv::eBriskenServerNotAvailable, 1514,
                   [&](Client& c) { return c.loadBriskenServerDlls(nullptr); });
}

S KoCvDrawingMgr::getDrawingDocName(DocId doc, KoString& name, void* cookie) {
    // The operations on an already open document share eDocumentUnavailable, so the status does
    // not say whether naming, closing, saving or a version read failed; the recorded number does.
    return checked(KoCv::eDocumentUnavailable, 1550,
                   [&](Client& c) { return c.getDrawingDocName(doc, &name, cookie); });
}

S KoCvDrawingMgr::setDrawingDocName(DocId doc, const KoString& name, void* cookie) {
    return checked(KoCv::eDocumentUnavailable, 1562,
                   [&](Client& c) { return c.setDrawingDocName(doc, name, cookie); });
}

S KoCvDrawingMgr::closeDrawingDoc(DocId doc, bool flag, void* cookie) {
    return checked(KoCv::eDocumentUnavailable, 1574,
                   [&](Client& c) { return c.closeDrawingDoc(doc, flag, cookie); });
}

S KoCvDrawingMgr::saveDrawingDoc(DocId doc, void* cookie) {
    return checked(KoCv::eDocumentUnavailable, 1586,
                   [&](Client& c) { return c.saveDrawingDoc(doc, cookie); });
}

S KoCvDrawingMgr::addNewDrawingDocument(const KoString& name, bool flag, DocId& doc, void* cookie) {
    // Only the HRESULT is judged here; the zero-id test of openCachedDrawingDoc is not made.
    return checked(KoCv::eCreateDrawingDocumentFailed, 1599,
                   [&](Client& c) { return c.addNewDrawingDocument(name, flag, &doc, cookie); });
}

S KoCvDrawingMgr::getDrawingDocVersion(DocId doc, std::int32_t& version, void* cookie) {
    return checked(KoCv::eDocumentUnavailable, 1611,
                   [&](Client& c) { return c.getDrawingDocVersion(doc, &version, cookie); });
}

S KoCvDrawingMgr::getDrawingDocDatabaseRevisionId(DocId doc, KoString& revision, void* cookie) {
    return checked(KoCv::eDocumentUnavailable, 1623, [&](Client& c) {
        return c.getDrawingDocDatabaseRevisionId(doc, &revision, cookie);
    });
}

S KoCvDrawingMgr::getProjectProperties(const KoString& /*name*/, void*& /*properties*/) {
    return KoCv::eOk;
}

S KoCvDrawingMgr::startTransaction(DocId doc, const KoString& name, std::uint32_t& transaction,
                                   void* cookie) {
    // The id written to transaction is the one that abortTransaction, endTransaction and
    // mergePreviousTransaction expect, together with the same document. Their shared failure
    // status also serves the project, document-name and refresh calls below, so the recorded
    // number is what identifies the operation.
    return checked(KoCv::eTransactionManagerUnavailable, 1377,
                   [&](Client& c) { return c.startTransaction(doc, name, &transaction, cookie); });
}

S KoCvDrawingMgr::abortTransaction(DocId doc, std::uint32_t transaction, void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1389,
                   [&](Client& c) { return c.abortTransaction(doc, transaction, cookie); });
}

S KoCvDrawingMgr::endTransaction(DocId doc, std::uint32_t transaction, void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1401,
                   [&](Client& c) { return c.endTransaction(doc, transaction, cookie); });
}

S KoCvDrawingMgr::mergePreviousTransaction(DocId doc, std::uint32_t transaction, void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1413,
                   [&](Client& c) { return c.mergePreviousTransaction(doc, transaction, cookie); });
}

S KoCvDrawingMgr::getActiveBrkProject(KoString& name, bool& flag, void* cookie) {
    // An empty name or a false flag that came with a reply is a valid answer; only a missing reply
    // is treated as a failure.
    return checkedRead(KoCv::eTransactionManagerUnavailable, 1425,
                       [&](Client& c) { return c.getActiveBrkProject(&name, &flag, cookie); });
}

S KoCvDrawingMgr::getFullDocumentName(const KoString& modelFile, const KoString& representation,
                                      KoString& fullName, void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1437, [&](Client& c) {
        return c.getFullDocumentName(modelFile, representation, fullName, cookie);
    });
}

S KoCvDrawingMgr::refreshAllDocuments(void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1449,
                   [&](Client& c) { return c.refreshAllDocuments(cookie); });
}

S KoCvDrawingMgr::clearAllTransactions(void* cookie) {
    return checked(KoCv::eTransactionManagerUnavailable, 1461,
                   [&](Client& c) { return c.clearAllTransactions(cookie); });
}

// A server that answers but says it is not alive counts as gone.
S KoCvDrawingMgr::isConnectionAlive(void* cookie) {
    // Here alive starts as false, so a success that leaves it unset counts as gone too. Turning
    // that case into E_FAIL lets checked add the record, while an HRESULT that already failed is
    // passed on as it is.
    return checked(KoCv::eBriskenOrServerNotAvailable, 1474, [&](Client& c) {
        bool alive = false;
        const HRESULT hr = c.isConnectionAlive(&alive, cookie);
        return SUCCEEDED(hr) && !alive ? E_FAIL : hr;
    });
}
