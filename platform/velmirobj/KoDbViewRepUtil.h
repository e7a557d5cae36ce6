#pragma once
// Static utilities of the drawing-view object library.

#include "kout/VornStatus.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/ViewEnums.h"
#include "velmirobj/KoDbEdgeRep.h"
#include "velmirobj/KoDbViewRep.h"

#include <cstdint>

class IKoMerrowServiceHost;
class KoDbDatabase;
class KoDbObjectId;

class KoDbViewRepUtil {
public:
    // The cloud-model service host, or null outside cloud-model documents.
    static IKoMerrowServiceHost* getKoMerrowServiceHost();

    // Host drawing units per server unit (the server works in centimetres):
    // from the drawing's INSUNITS, or for unitless drawings from its
    // measurement (1 millimetres, 0 inches). 1 for a null database.
    static double getUnitConversionFactor(const KoDbDatabase* database);
    // The server sheet whose mappings hold the view; 0 when none does.
    static std::uint32_t getSheetIdFromViewId(KoDbDatabase* database, std::uint64_t viewId);
    // The raster resolution for a layout's plot: dpiOut and dpi from dpiIn
    // and the layout's plot settings. The layout's open status on failure.
    static Vorn::ErrorStatus adjustDPIBaseonPlotSettings(KoDbDatabase* database,
                                                         const KoDbObjectId& layoutId, int dpiIn,
                                                         int& dpiOut, double& dpi);

    // The server numbers orientations as the host does.
    static kobk::ViewEnums::EViewOrientType
    getViewOrientTypeFromVornToBrk(KoDbViewRep::ViewOrientType orientation);
    static kobk::DVO::EdgeInfo::EdgeType vornEdgeTypeToBrkEdgeType(KoDbEdgeRep::EdgeType type);
};
