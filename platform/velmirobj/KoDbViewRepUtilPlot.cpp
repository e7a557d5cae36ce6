// The plot-settings side of the view-rep utilities.

#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"

// The stand-in's plot settings carry no raster resolution of their own, so a
// layout that opens leaves the resolution as the standard gives it.
Vorn::ErrorStatus KoDbViewRepUtil::adjustDPIBaseonPlotSettings(KoDbDatabase* database,
                                                               const KoDbObjectId& layoutId,
                                                               int dpiIn, int& dpiOut,
                                                               double& dpi) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return layout.openStatus();
    dpiOut = dpiIn;
    dpi = static_cast<double>(dpiIn);
    return Vorn::eOk;
}
