/*
 * Translates between the host's and the server's terms: units, view ids, view types, orientations,
 * styles and edge types. It also answers small questions about view reps by opening them for read.
 * The functions keep no state between calls except the service host pointer, which
 * kotest::setMerrowServiceHost installs and getKoMerrowServiceHost returns.
 */
#include "velmirobj/KoDbViewRepUtil.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbViewRepProjectedHolder.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

namespace {
// Not owned: replacing the host does not delete the old one, so whoever installs a host must keep
// it alive while it is set.
IKoMerrowServiceHost* gServiceHost = nullptr;

constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kInchesPerCentimetre = 1.0 / 2.54;
} // namespace

IKoMerrowServiceHost* KoDbViewRepUtil::getKoMerrowServiceHost() {
    return gServiceHost;
}

// Multiply a server length by the result to get drawing units: 30.48 cm becomes 12 in an inch
// drawing and 1 in a foot drawing. Divide to go the other way.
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
    // Reached for unitless drawings and for units without a case above. Any measurement other than
    // 1 counts as inches.
    return database->measurement() == 1 ? kMillimetresPerCentimetre : kInchesPerCentimetre;
}

std::uint32_t KoDbViewRepUtil::getSheetIdFromViewId(KoDbDatabase* database, std::uint64_t viewId) {
    KoDbObjectPointer<KoDbCorvaneMappings> mappings(
        KoDbCorvaneMappingsUtil::corvaneMappingsId(database, false), KoDbOpenMode::kForRead);
    if (mappings.openStatus() != Vorn::eOk) {
        return 0;
    }
    // The first sheet that lists the view wins. The 0 returned below also stands for mappings that
    // do not open, so callers cannot tell the two apart.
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

// The cast carries the number over unchanged, so both enums must keep the same values up to
// kProjectedView; larger ones become kOtherView.
KoDbViewRep::ViewType KoDbViewRepUtil::getViewTypeFromBrkToVorn(kobk::ViewEnums::EViewType type) {
    return type <= kobk::ViewEnums::kProjectedView ? static_cast<KoDbViewRep::ViewType>(type)
                                                   : KoDbViewRep::kOtherView;
}

kobk::ViewEnums::EViewType KoDbViewRepUtil::getViewTypeFromVornToBrk(KoDbViewRep::ViewType type) {
    return type >= KoDbViewRep::kBaseView && type <= KoDbViewRep::kProjectedView
               ? static_cast<kobk::ViewEnums::EViewType>(type)
               : kobk::ViewEnums::kOtherView;
}

KoDbViewRep::ViewOrientType
KoDbViewRepUtil::getViewOrientTypeFromBrkToVorn(kobk::ViewEnums::EViewOrientType orientation) {
    return orientation <= static_cast<std::uint32_t>(KoDbViewRep::kLastOrient)
               ? static_cast<KoDbViewRep::ViewOrientType>(orientation)
               : KoDbViewRep::kCustomOrient;
}

kobk::ViewEnums::EViewOrientType
KoDbViewRepUtil::getViewOrientTypeFromVornToBrk(KoDbViewRep::ViewOrientType orientation) {
    return static_cast<kobk::ViewEnums::EViewOrientType>(orientation);
}

KoDbViewRep::ViewStyleType
KoDbViewRepUtil::getViewStyleFromBrkToVorn(kobk::ViewEnums::EViewStyle style) {
    return static_cast<KoDbViewRep::ViewStyleType>(static_cast<std::uint32_t>(style));
}

std::uint64_t KoDbViewRepUtil::koCvStringToUInt64(const KoString& text) {
    std::uint64_t value = 0;
    for (wchar_t c : text.str()) {
        if (c < L'0' || c > L'9')
            break;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - L'0');
        // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently.
        // With value 1844674407370955161, a next digit of 5 still fits and gives UINT64_MAX, while
        // a 6 returns 0. Text such as "12a4" stops at the letter and gives 12.
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

bool KoDbViewRepUtil::isViewRepEmpty(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    KoDbObjectPointer<KoDbBlockTableRecord> block(viewRep->viewBlockId(), KoDbOpenMode::kForRead);
    // A view rep that opens but has no block to open counts as empty, whereas a view rep that does
    // not open answers false above.
    if (block.openStatus() != Vorn::eOk)
        return true;
    for (const KoDbObjectId& entity : block->entityIds()) {
        KoDbObject* object = nullptr;
        // One entity that opens is enough, whatever its type; those that do not open are ignored.
        // The raw pointer does not close itself, so close must come before the return.
        if (kodbOpenKoDbObject(object, entity, KoDbOpenMode::kForRead) == Vorn::eOk) {
            object->close();
            return false;
        }
    }
    return true;
}

bool KoDbViewRepUtil::hasProvisionalPersSubentIds(const KoDbObjectId& holderId) {
    KoDbObjectPointer<KoDbViewRepProjectedHolder> holder(holderId, KoDbOpenMode::kForRead);
    return holder.openStatus() == Vorn::eOk && holder->hasProvisionalPersSubentIds();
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
    // Reached only for a value outside the four named kinds.
    return kobk::DVO::EdgeInfo::EdgeType{0};
}
