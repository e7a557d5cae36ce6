#pragma once
// Layout-to-sheet and view-rep-to-server-view mappings of a drawing, kept in
// a mappings object under "CORVANE_MAPPINGS" of the named-objects dictionary.
// Every operation answers eNullDatabase for a null database.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <vector>

class KoDbDatabase;

class KoDbCorvaneMappingsUtil {
public:
    static constexpr const wchar_t* kDictionaryKey = L"CORVANE_MAPPINGS";

    // The mappings object; null when there is none and create is false.
    static KoDbObjectId corvaneMappingsId(KoDbDatabase* database, bool create);
    // Maps the layout to the view rep's server sheet and the view rep to its
    // server view (KoDbBdrViewIdHolder). eInvalidId when the view rep cannot
    // be opened or has no server ids; eRefused when the sheet belongs to
    // another layout. A view rep already mapped is mapped anew.
    static Vorn::ErrorStatus addBdrViewIdToMappings(KoDbDatabase* database,
                                                    const KoDbObjectId& layoutId,
                                                    const KoDbObjectId& viewRepId, bool primary);
    // eInvalidId when no mapping has the view.
    static Vorn::ErrorStatus removeBdrViewIdFromMappings(KoDbDatabase* database,
                                                         std::uint64_t viewId);
    // eOk with the sheet id; eInvalidId with 0 when the layout has no sheet.
    static Vorn::ErrorStatus getBdrSheetIdFromMappings(KoDbDatabase* database,
                                                       const KoDbObjectId& layoutId,
                                                       std::uint32_t& sheetId);
    // Removes the sheet and its views. eInvalidId when it is not mapped.
    static Vorn::ErrorStatus removeBdrSheetIdFromMappings(KoDbDatabase* database,
                                                          std::uint32_t sheetId);
    static Vorn::ErrorStatus removeAllBdrSheetIdsFromMappings(KoDbDatabase* database);
    // The mapped layouts in mapping order.
    static Vorn::ErrorStatus getLayoutIdsFromMappings(KoDbDatabase* database,
                                                      KoDbObjectIdArray& layoutIds);
    // Null when the sheet is not mapped.
    static KoDbObjectId getLayoutIdFromMappings(KoDbDatabase* database, std::uint32_t sheetId);
    // Sheets whose layout is gone or erased, and views (of the other sheets)
    // whose view rep is gone or erased.
    static Vorn::ErrorStatus getInvalidIdsFromMappings(KoDbDatabase* database,
                                                       std::vector<std::uint32_t>& sheetIds,
                                                       std::vector<std::uint64_t>& viewIds);
};
