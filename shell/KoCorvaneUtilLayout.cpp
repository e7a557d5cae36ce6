// The layout and block-table utilities of KoCorvaneUtil.

#include "shell/KoCorvaneUtil.h"

#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"

#include <cmath>

namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
constexpr double kScaleTolerance = 1e-16;

// A custom print scale that would divide by zero, make every size zero or
// infinite (numerator 0), or negative, or is not a number, counts as 1:1.
double customPrintScale(const KoDbLayout& layout) {
    double numerator = 0.0;
    double denominator = 0.0;
    layout.getCustomPrintScale(numerator, denominator);
    if (std::fabs(denominator) <= kScaleTolerance)
        return 1.0;
    const double scale = numerator / denominator;
    return std::isfinite(scale) && scale > kScaleTolerance ? scale : 1.0;
}

// Paper size and margins are in the paper's own orientation and width and
// height are not exchanged for a rotated plot, so the horizontal margins
// always come off the width and the vertical ones off the height.
void subtractMargins(const KoDbLayout& layout, double& width, double& height) {
    double lowerLeftX = 0.0;
    double lowerLeftY = 0.0;
    double upperRightX = 0.0;
    double upperRightY = 0.0;
    layout.getPlotPaperMargins(lowerLeftX, lowerLeftY, upperRightX, upperRightY);
    width -= std::fabs(lowerLeftX) + std::fabs(upperRightX);
    height -= std::fabs(lowerLeftY) + std::fabs(upperRightY);
}

KoDbDatabase* workingDatabase() {
    const KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// The block record of the working database's active layout; null when the
// host services, the working database or the layout manager are missing.
KoDbObjectId activeLayoutBlockId() {
    KoDbDatabase* database = workingDatabase();
    KoDbLayoutManager* layouts = kodbLayoutManager();
    if (database == nullptr || layouts == nullptr)
        return KoDbObjectId::kNull;
    return layouts->getActiveLayoutBTRId(database);
}

} // namespace

bool KoCorvaneUtil::isModelLayoutActive() {
    const KoDbObjectId activeBlock = activeLayoutBlockId();
    return !activeBlock.isNull() && activeBlock == getModelSpaceBlockId(workingDatabase());
}

KoDbObjectId KoCorvaneUtil::getCurrentLayoutId() {
    const KoDbObjectId activeBlock = activeLayoutBlockId();
    if (activeBlock.isNull())
        return KoDbObjectId::kNull;
    KoDbObjectPointer<KoDbBlockTableRecord> block(activeBlock, KoDbOpenMode::kForRead);
    return block.openStatus() == Vorn::eOk ? block->getLayoutId() : KoDbObjectId::kNull;
}

KoDbObjectId KoCorvaneUtil::getModelSpaceBlockId(KoDbDatabase* database) {
    if (database == nullptr)
        return KoDbObjectId::kNull;
    KoDbObjectPointer<KoDbBlockTable> table(database->blockTableId(), KoDbOpenMode::kForRead);
    KoDbObjectId modelSpace;
    if (table.openStatus() != Vorn::eOk || table->getAt(kKoDbModelSpace, modelSpace) != Vorn::eOk)
        return KoDbObjectId::kNull;
    return modelSpace;
}

KoCv::ErrorStatus KoCorvaneUtil::getLayoutSize(const KoDbObjectId& layoutId, double& width,
                                               double& height, bool lessMargins) {
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
    if (layout.openStatus() != Vorn::eOk)
        return KoCv::eGeneralError;
    double paperWidth = 0.0;
    double paperHeight = 0.0;
    layout->getPlotPaperSize(paperWidth, paperHeight);
    if (lessMargins)
        subtractMargins(*layout.object(), paperWidth, paperHeight);
    const double scale = customPrintScale(*layout.object());
    const double factor =
        layout->plotPaperUnits() == KoDbLayout::kInches ? kInchesPerMillimetre : 1.0;
    width = std::fabs(paperWidth) * factor / scale;
    height = std::fabs(paperHeight) * factor / scale;
    return KoCv::eOk;
}

KoCv::ErrorStatus KoCorvaneUtil::getCurrentLayoutSize(double& width, double& height,
                                                      bool lessMargins) {
    return getLayoutSize(getCurrentLayoutId(), width, height, lessMargins);
}
