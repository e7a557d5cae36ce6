/*
 * Ties each request number to its transaction name and display string id. Because the table is
 * constexpr, the manager can walk it at run time while the pending factories take its entries as
 * template arguments and form a parallel array by index. A type added to the enum alone gets no
 * factory from registration, so running it ends in E_UNEXPECTED.
 */
#pragma once
// The numbered request types, the same numbers everywhere (there is no type
// 4), and their change definitions: the language-independent transaction
// name and the resource string of the display name. Registering the change
// definitions and the request factories walks this one table.

#include <array>

// A number is not a table index: with 4 left out, kUpdateViewsRequest is 5 but sits at index 3, so
// lookups compare the type field.
enum KoCvRequestType : int {
    kCreateBaseViewRequest = 1,
    kCreateProjectedViewRequest = 2,
    // Its pending request answers false to rollbackOnFailure, so a failing HRESULT keeps both
    // transactions' commit flags, while an exception still clears them.
    kSyncDataFromVORNRequest = 3,
    kUpdateViewsRequest = 5,
    // Steps the annotation monitor, where types 5, 8, 11 and 21 update it.
    kEditViewRequest = 6,
    kChangeSectionParticipationRequest = 7,
    kEditSectionLineRequest = 8,
    kCreateSectionViewRequest = 9,
    kCreateDetailViewRequest = 10,
    kUpdateSheetRequest = 11,
    kDeleteViewsOrSheetRequest = 12,
    // Like types 14 and 20, its pending form accepts a null context.
    kCopySheetRequest = 13,
    kCopyViewRequest = 14,
    kMoveViewRequest = 15,
    kRotateViewRequest = 16,
    kBreakViewAlignmentRequest = 17,
    kRepairViewAlignmentRequest = 18,
    kChangeStandardSettingsRequest = 19,
    kDeleteSelSetRequest = 20,
    kEditDetailViewBoundaryRequest = 21,
    kSetBodyHiddenLinesRequest = 22,
    kReverseSectionViewCutterRequest = 23,
};

struct KoCvRequestTypeEntry {
    KoCvRequestType type;
    const wchar_t* internalName;
    // A type whose display name comes out empty is refused by KoCvRequest::run with E_FAIL.
    unsigned displayNameId;
};

// In type order.
inline constexpr std::array<KoCvRequestTypeEntry, 22> kKoCvRequestTypes{{
    {kCreateBaseViewRequest, L"Corvane.Create.Base.View.Request", 140},
    {kCreateProjectedViewRequest, L"Corvane.Create.Projected.View.Request", 141},
    {kSyncDataFromVORNRequest, L"Corvane.Sync.Data.From.VORN.Request", 158},
    {kUpdateViewsRequest, L"Corvane.Update.Views.Request", 202},
    {kEditViewRequest, L"Corvane.Edit.View.Request", 203},
    {kChangeSectionParticipationRequest, L"Corvane.Change.Section.Participation.Request", 538},
    {kEditSectionLineRequest, L"Corvane.Edit.Section.Line.Request", 539},
    {kCreateSectionViewRequest, L"Corvane.Create.Section.View.Request", 540},
    {kCreateDetailViewRequest, L"Corvane.Create.Detail.View.Request", 541},
    {kUpdateSheetRequest, L"Corvane.Update.Layout.Request", 622},
    {kDeleteViewsOrSheetRequest, L"Corvane.Delete.View.Layout.Request", 623},
    {kCopySheetRequest, L"Corvane.Copy.Layout.Request", 624},
    {kCopyViewRequest, L"Corvane.Copy.View.Request", 625},
    {kMoveViewRequest, L"Corvane.Move.View.Request", 626},
    {kRotateViewRequest, L"Corvane.Rotate.View.Request", 627},
    {kBreakViewAlignmentRequest, L"Corvane.Break.View.Alignment.Request", 628},
    {kRepairViewAlignmentRequest, L"Corvane.Repair.View.Alignment.Request", 629},
    {kChangeStandardSettingsRequest, L"Corvane.Change.Standard_Settings.Request", 630},
    {kDeleteSelSetRequest, L"Corvane.Delete.SelSet.Request", 631},
    {kEditDetailViewBoundaryRequest, L"Corvane.Edit.Detail.View.Boundary.Request", 637},
    {kSetBodyHiddenLinesRequest, L"Corvane.Set.Body.Hidden.Lines.Request", 654},
    {kReverseSectionViewCutterRequest, L"Corvane.Reverse.Section.View.Cutter.Request", 684},
}};
