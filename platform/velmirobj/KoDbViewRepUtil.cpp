#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

namespace {
IKoMerrowServiceHost* gServiceHost = nullptr;

constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kInchesPerCentimetre = 1.0 / 2.54;
} // namespace

IKoMerrowServiceHost* KoDbViewRepUtil::getKoMerrowServiceHost() {
    return gServiceHost;
}

double KoDbViewRepUtil::getUnitConversionFactor(const KoDbDatabase* database) {
    if (database == nullptr) {
        return 1.0;
    }
    switch (database->insunits()) {
    case KoDbUnits::kInches:
        return kInchesPerCentimetre;
    case KoDbUnits::kFeet:
        return kInchesPerCentimetre / 12.0;
    case KoDbUnits::kMillimeters:
        return kMillimetresPerCentimetre;
    case KoDbUnits::kCentimeters:
        return 1.0;
    case KoDbUnits::kMeters:
        return 0.01;
    case KoDbUnits::kUnitless:
        break;
    }
    return database->measurement() == 1 ? kMillimetresPerCentimetre : kInchesPerCentimetre;
}

std::uint32_t KoDbViewRepUtil::getSheetIdFromViewId(KoDbDatabase* database, std::uint64_t viewId) {
    KoDbObjectPointer<KoDbCorvaneMappings> mappings(
        KoDbCorvaneMappingsUtil::corvaneMappingsId(database, false), KoDbOpenMode::kForRead);
    if (mappings.openStatus() != Vorn::eOk) {
        return 0;
    }
    for (const KoDbCorvaneMappings::Sheet& sheet : mappings->sheets()) {
        for (const KoDbCorvaneMappings::View& view : sheet.views) {
            if (view.viewId == viewId) {
                return sheet.sheetId;
            }
        }
    }
    return 0;
}

void kotest::setMerrowServiceHost(IKoMerrowServiceHost* host) {
    gServiceHost = host;
}

kobk::ViewEnums::EViewOrientType
KoDbViewRepUtil::getViewOrientTypeFromVornToBrk(KoDbViewRep::ViewOrientType orientation) {
    return static_cast<kobk::ViewEnums::EViewOrientType>(orientation);
}

// The server counts thread edges apart from the other visible kinds.
kobk::DVO::EdgeInfo::EdgeType
KoDbViewRepUtil::vornEdgeTypeToBrkEdgeType(KoDbEdgeRep::EdgeType type) {
    switch (type) {
    case KoDbEdgeRep::kVisible:
        return kobk::DVO::EdgeInfo::EdgeType{1};
    case KoDbEdgeRep::kHidden:
        return kobk::DVO::EdgeInfo::EdgeType{2};
    case KoDbEdgeRep::kTangent:
        return kobk::DVO::EdgeInfo::EdgeType{3};
    case KoDbEdgeRep::kThread:
        return kobk::DVO::EdgeInfo::EdgeType{4};
    }
    return kobk::DVO::EdgeInfo::EdgeType{0};
}
