/*
 * Static helpers between the shell, the host and the current back end. Host state is read through
 * system variables and functions looked up at run time, where a missing variable or function gives
 * a quiet default. Project and refresh requests go through IKoCvBackEnd::get(), so start-up wiring
 * must come first, and their KoCv statuses are narrowed to a few Vorn ones.
 */
#include "shell/KoCorvaneUtil.h"

#include "kocore/KoApHostServices.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoInteropPath.h"
#include "kout/KoUtResource.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCvCmdUtil.h"
#include "shell/KoCvSystemVariable.h"
#include "shell/KoVelmirZmxApp.h"
#include "win/CString.h"
#include "win/Library.h"
#include "wqhostableui/WqHostTaskDialog.h"

#include <filesystem>
#include <string>

namespace {

// Not owned, and null until a host registers, so callers of the getter must test it.
IKoVelmirHost* gVelmirHost = nullptr;

// The entry shown when a project change has to wait for the server's documents to close.
constexpr const wchar_t* kProjectPendingDialog = L"KoCorvane.UnresolvedBeingOpened";

// The error_code overload makes a failed lookup answer false instead of throwing; a folder also
// answers false.
bool namesExistingFile(const std::wstring& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(win::toUtf8(path)), ec);
}

void showProjectPendingDialog() {
    WqHostTaskDialog dialog;
    if (dialog.load(KoCvCmdUtil::kTaskDialogFile, kProjectPendingDialog, nullptr, 0))
        dialog.showModal(qdsw_vornMainWnd());
}

} // namespace

void KoCorvaneUtil::setKoVelmirHost(IKoVelmirHost* host) {
    gVelmirHost = host;
}

IKoVelmirHost* KoCorvaneUtil::getKoVelmirHost() {
    return gVelmirHost;
}

// Without a current document "CVPORT" cannot be read; no viewport counts as active then.
bool KoCorvaneUtil::isViewportActive() {
    const auto viewport = KoCv::readShortVariable(L"CVPORT");
    return viewport.has_value() && *viewport != 1;
}

// An unreadable variable answers false, the same as automatic update being on.
bool KoCorvaneUtil::isViewUpdateAutoOff() {
    const auto autoUpdate = KoCv::readShortVariable(L"VIEWUPDATEAUTO");
    return autoUpdate.has_value() && *autoUpdate != 1;
}

Vorn::ErrorStatus KoCorvaneUtil::setViewUpdateAutoOff(bool off) {
    const auto autoUpdate = KoCv::readShortVariable(L"VIEWUPDATEAUTO");
    if (!autoUpdate.has_value())
        return Vorn::eInvalidId;
    // Any value but 1 counts as off: with 0 stored and off true nothing is written, while with 1
    // stored the variable is set to 0.
    if ((*autoUpdate != 1) == off)
        return Vorn::eOk;
    const KoRbValue value = KoRbValue::ofShort(off ? 0 : 1);
    return koedSetVar(L"VIEWUPDATEAUTO", &value) == Vorn::eNormal ? Vorn::eOk : Vorn::eInvalidId;
}

void KoCorvaneUtil::switchToPaperSpace() {
    // Looked up once, at the first call; a null result is kept too, and later calls then do
    // nothing.
    static const KoApHostFunction leaveViewport = [] {
        const KoApHostServices* services = koapHostServices();
        return services != nullptr
                   ? services->hostFunction(KoApHostServices::kLeaveViewportForPaperSpace)
                   : nullptr;
    }();
    if (leaveViewport != nullptr)
        leaveViewport();
}

KoString KoCorvaneUtil::loadResourceString(unsigned int id) {
    return KoUtResource::loadString(KoVelmirZmxApp::instance().resourceHandle(), id);
}

const kobk::QSKVersion* KoCorvaneUtil::defaultQSKVersion() {
    // Static, so the returned pointer stays valid and the caller must not delete it.
    static const kobk::QSKVersion version{218, 0};
    return &version;
}

KoString KoCorvaneUtil::getBriskenServerInstallPath() {
    KoString folder;
    koediGetBriskenInteroperabilityPath(folder); // the status is not needed: no folder is empty
    return folder;
}

void KoCorvaneUtil::koAnnoMonitorFinishUpdate() {
    // Finds the module only if it is already loaded and adds no reference, so there is nothing to
    // release.
    HMODULE annotations = GetModuleHandleW(L"KoDim.zmx");
    if (annotations == nullptr)
        return;
    if (FARPROC finishUpdate = GetProcAddress(annotations, "KoAnnoMonitorFinishUpdate"))
        finishUpdate();
}

Vorn::ErrorStatus KoCorvaneUtil::getActiveBrkProject(KoString& name, bool& flag) {
    if (IKoCvBackEnd::get().appMgr().drawingMgr().getActiveBrkProject(name, flag, nullptr) !=
        KoCv::eOk)
        return Vorn::eInvalidId;
    return Vorn::eOk;
}

Vorn::ErrorStatus KoCorvaneUtil::setBrkProjectToBeActive(const CString& projectFile, bool& changed,
                                                         bool silent) {
    // Cleared first, so a refusal, a failure or a postponed change all report false.
    changed = false;
    const std::wstring path = projectFile.wide();
    if (path.empty() || !namesExistingFile(path))
        return Vorn::eRefused;
    IKoCvBackEnd& backEnd = IKoCvBackEnd::get();
    backEnd.setBrkProjectToBeActive(path);
    switch (backEnd.applyActiveProject()) {
    case KoCv::eOk:
        changed = true;
        return Vorn::eOk;
    // The pending name stays stored for a later apply, so this is eOk with changed still false.
    case KoCv::eProjectChangeWithOpenDocuments:
        if (!silent && !WqHostTaskDialog::isHidden(kProjectPendingDialog))
            showProjectPendingDialog();
        return Vorn::eOk;
    default:
        return Vorn::eInvalidId;
    }
}

Vorn::ErrorStatus KoCorvaneUtil::refreshAllDocuments() {
    // Fetched once so that both steps reach the same manager; the transactions are cleared only
    // after the refresh succeeds.
    IKoCvBrkAppMgr& manager = IKoCvBackEnd::get().appMgr();
    if (manager.drawingMgr().refreshAllDocuments(nullptr) != KoCv::eOk)
        return Vorn::eInvalidId;
    return manager.clearAllTransactions() == KoCv::eOk ? Vorn::eOk : Vorn::eInvalidId;
}

// Counts wchar_t units before the terminator; text must not be null.
std::size_t wideStringLength(const wchar_t* text) {
    return std::char_traits<wchar_t>::length(text);
}
