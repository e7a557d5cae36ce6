#pragma once
// Module-wide utilities that the module and other modules share: the host
// callback interface, system variables and spaces, layouts, resource
// strings, sibling modules and the model server's project. All run on the
// main thread.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "requests/kobk/QSKVersion.h"
#include "shell/KoCvErrorStatus.h"

#include <cstddef>

class CString;
class IKoVelmirHost;
class KoDbDatabase;

class KoCorvaneUtil {
public:
    // Stores the pointer as given (null unregisters); the module neither owns
    // nor releases it.
    static void setKoVelmirHost(IKoVelmirHost* host);
    static IKoVelmirHost* getKoVelmirHost();

    // "CVPORT" is not 1 (a viewport of a layout, or model space, is current).
    static bool isViewportActive();
    // "VIEWUPDATEAUTO" could be read and is not 1.
    static bool isViewUpdateAutoOff();
    // Writes "VIEWUPDATEAUTO" (0 off, 1 on) unless it is already in that
    // state; 2 when it cannot be read or written.
    static Vorn::ErrorStatus setViewUpdateAutoOff(bool off);
    // Leaves the current viewport for paper space through the host.
    static void switchToPaperSpace();

    // The active layout of the working database is its model-space layout.
    static bool isModelLayoutActive();
    // Null when the block table cannot be read or has no "*Model_Space".
    static KoDbObjectId getModelSpaceBlockId(KoDbDatabase* database);
    // The layout of the active layout's block record; null when unavailable.
    static KoDbObjectId getCurrentLayoutId();
    // The paper size of the layout in its plot paper units (inches or
    // millimetres) at its custom print scale, optionally less the margins.
    // 1 when the layout cannot be read (the outputs are then unchanged).
    static KoCv::ErrorStatus getLayoutSize(const KoDbObjectId& layout, double& width,
                                           double& height, bool lessMargins);
    static KoCv::ErrorStatus getCurrentLayoutSize(double& width, double& height, bool lessMargins);

    // A copy of the numbered string of the module's resource library; empty
    // when it has none.
    static KoString loadResourceString(unsigned int id);
    // The version body files are written with: {218, 0}.
    static const kobk::QSKVersion* defaultQSKVersion();
    // Tells the annotation monitor of "KoDim.zmx" that an update finished,
    // when that module is loaded.
    // The folder where the model server is installed: the modelling product's
    // interoperability folder, or empty when it gives none.
    static KoString getBriskenServerInstallPath();
    static void koAnnoMonitorFinishUpdate();

    // The model server's active project; 2 when it cannot be read.
    static Vorn::ErrorStatus getActiveBrkProject(KoString& name, bool& flag);
    // Asks for the project file to become the server's active project. 3 for
    // an empty path or one that names no file; 0 when the project changed
    // (changed set) or stays pending until the server's documents close; else 2.
    static Vorn::ErrorStatus setBrkProjectToBeActive(const CString& projectFile, bool& changed,
                                                     bool silent);
    // Refreshes the server's documents and clears its transactions; 2 when
    // either fails.
    static Vorn::ErrorStatus refreshAllDocuments();
};

// Characters before the terminating zero; the text must not be null.
std::size_t wideStringLength(const wchar_t* text);
