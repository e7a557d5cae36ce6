#pragma once
// Enumerations of the view records. Each is a 32-bit member of its record;
// the values are defined with the model server and the object library, and
// only those the module names have an enumerator here.

#include <cstdint>

namespace kobk::ViewEnums {

enum EViewStyle : std::uint32_t {};
enum ERefAndNonRefTreatment : std::uint32_t {};
enum ESectionStandardPartsSetting : std::uint32_t {};
enum EViewJustification : std::uint32_t {};

enum EViewType : std::uint32_t {
    kBaseView = 0,
    kOtherView = 1,
    kDetailView = 2,
    kSectionView = 3,
    kProjectedView = 4,
};

enum EViewOrientType : std::uint32_t {};

// The weldment group of weldment types 0 to 3 of the view editor.
enum EGroupType : std::uint32_t {
    kWeldmentGroupType0 = 0x400000,
    kWeldmentGroupType1 = 0x2000000,
    kWeldmentGroupType2 = 0x1000000,
    kWeldmentGroupType3 = 0x800000,
};

enum EViewReferenceDataState : std::uint32_t {};
enum ESectionParticipation : std::uint32_t {};

// How a body takes part in the sections of a view.
enum EAllowSectionParticipation : std::uint32_t {
    kParticipationSection = 0,
    kParticipationSlice = 1,
    kParticipationNone = 2,
};

enum ESectionConstrainTo : std::uint32_t {};

enum EDetailViewFenceType : std::uint32_t {
    kFenceRectangular = 1,
    kFenceCircular = 2,
};

enum EConstraintStatus : std::uint32_t {};

} // namespace kobk::ViewEnums
