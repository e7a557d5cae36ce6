// The command table and the command functions of the application object.

#include "shell/KoVelmirZmxApp.h"

#include "commands/KoCvViewBaseCmd.h"
#include "commands/KoCvViewDetailCmd.h"
#include "commands/KoCvViewProjCmd.h"
#include "commands/KoCvViewSectionCmd.h"
#include "kocore/KoApDocManager.h"
#include "kout/KoUtPrint.h"
#include "maintenance/KoCvViewCommandFunctions.h"
#include "maintenance/KoCvViewCompCmd.h"
#include "maintenance/KoCvViewEditCmd.h"
#include "maintenance/KoCvViewSketchCloseCmd.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvMutterState.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"

namespace {

constexpr const wchar_t* kGroup = L"KOCORVANE_COMMANDS";
constexpr std::uint32_t kModal = 0x2000000;
constexpr std::uint32_t kModalTransparent = 0x2000002;

constexpr KoRxCommandEntry kCommandTable[] = {
    {kGroup, L"KOGRIPROTATEVIEW", L"KOGRIPROTATEVIEW", 0x2800002,
     &KoVelmirZmxApp::cmdGripRotateView, 0},
    {kGroup, L"VIEWUPDATE", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewUpdate, 154},
    {kGroup, L"VIEWBASE", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewBase, 164},
    {kGroup, L"VIEWPROJ", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewProj, 180},
    {kGroup, L"VIEWEDIT", nullptr, 0x2200002, &KoVelmirZmxApp::cmdViewEdit, 186},
    {kGroup, L"VIEWCOMPONENT", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewComponent, 393},
    {kGroup, L"VIEWSTD", nullptr, kModal, &KoVelmirZmxApp::cmdViewStd, 285},
    {kGroup, L"VIEWSETPROJ", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewSetProj, 298},
    {kGroup, L"VIEWSYMBOLSKETCH", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewSymbolSketch,
     126},
    {kGroup, L"VIEWSKETCHCLOSE", nullptr, kModal, &KoVelmirZmxApp::cmdViewSketchClose, 127},
    {kGroup, L"VIEWSECTION", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewSection, 128},
    {kGroup, L"VIEWDETAIL", nullptr, kModalTransparent, &KoVelmirZmxApp::cmdViewDetail, 362},
    {nullptr, nullptr, nullptr, 0, nullptr, 0},
};

constexpr unsigned kCommandStopped = 143;

// No exception leaves a command function: the host would end its command
// as its own failure. The body's scopes have ended by then, so what it left
// open (its transactions) is taken back; the user is told.
template <typename Body>
void guarded(Body body) {
    try {
        body();
    } catch (...) {
        // The resource is the format, so the print names its number.
        koutPrintf(KoCorvaneUtil::loadResourceString(kCommandStopped).kwsz());
    }
}

template <typename Command>
void runCommand() {
    guarded([] {
        Command command;
        command.execute();
    });
}

// A VIEWBASE that leaves no drawing view in its drawing leaves no server
// drawing behind either.
void removeUnusedServerDrawing(KoApDocument* document) {
    KoDbDatabase* database = document ? document->database() : nullptr;
    if (!database)
        return;
    // Only a listing that succeeded shows that the drawing holds no view: a
    // failed one must not cost the drawing its server drawing.
    KoDbObjectIdArray viewRepIds;
    if (KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database, viewRepIds) != Vorn::eOk ||
        !viewRepIds.isEmpty())
        return;
    KoCvBrkAppMgr& manager = KoCvBrkAppMgr::instance();
    if (KoCvBdrWrapper* wrapper = manager.bdrWrapper(database, false, false)) {
        wrapper->detach();
        manager.destroyBdrWrapper(database);
    }
}

} // namespace

const KoRxCommandEntry* KoVelmirZmxApp::commandTable() const {
    return kCommandTable;
}

void KoVelmirZmxApp::cmdGripRotateView() {
    guarded(gripRotateViewCommand);
}

void KoVelmirZmxApp::cmdViewUpdate() {
    guarded(viewUpdateCommand);
}

void KoVelmirZmxApp::cmdViewBase() {
    guarded([] {
        KoCvViewBaseCmd command;
        command.execute();
        removeUnusedServerDrawing(command.document());
    });
}

void KoVelmirZmxApp::cmdViewProj() {
    runCommand<KoCvViewProjCmd>();
}

void KoVelmirZmxApp::cmdViewEdit() {
    runCommand<KoCvViewEditCmd>();
}

void KoVelmirZmxApp::cmdViewComponent() {
    runCommand<KoCvViewCompCmd>();
}

void KoVelmirZmxApp::cmdViewStd() {
    guarded([] {
        if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
            host->runViewStd();
    });
}

void KoVelmirZmxApp::cmdViewSetProj() {
    guarded([] {
        if (IKoVelmirHost* host = KoCorvaneUtil::getKoVelmirHost())
            host->runViewSetProj();
    });
}

void KoVelmirZmxApp::cmdViewSymbolSketch() {
    runCommand<KoCvViewSketchCmd>();
}

void KoVelmirZmxApp::cmdViewSketchClose() {
    guarded([] {
        KoCvMutterState echoOff;
        KoCvViewSketchCloseCmd command;
        command.execute();
        KoCvViewSketchCmd::regenSpaceEntities(command);
        KoCvViewSketchCmd::regenViewSymbols();
    });
}

void KoVelmirZmxApp::cmdViewSection() {
    runCommand<KoCvViewSectionCmd>();
}

void KoVelmirZmxApp::cmdViewDetail() {
    runCommand<KoCvViewDetailCmd>();
}
