/*
 * Answers and changes the table that ties layouts to server sheets and view reps to server views.
 * Changes go through changeMappings, which hands a copy of the table to a lambda and stores it
 * only when the lambda answers true. Lookups go through readMappings, which gives an empty table
 * when the mappings object does not open, so a missing object reads as "not mapped". The ids of a
 * new entry are taken from the view rep itself, which must therefore open and carry them before it
 * is added.
 */
#include "velmirobj/KoDbCorvaneMappingsUtil.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/KoDbBdrViewIdHolder.h"
#include "velmirobj/KoDbCorvaneMappings.h"
#include "velmirobj/KoDbNamedObject.h"
#include "velmirobj/testing.h"

#include <algorithm>

namespace {
using Sheets = std::vector<KoDbCorvaneMappings::Sheet>;

// Reads the mappings (none: empty) and, when edit answers true, writes the
// changed copy back, creating the object when asked.
template <class Edit>
Vorn::ErrorStatus changeMappings(KoDbDatabase* database, bool create, Edit edit) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    KoDbObjectId id = KoDbCorvaneMappingsUtil::corvaneMappingsId(database, create);
    // Without a mappings object the edit still runs, on an empty list that is then dropped, so
    // that it can set the status itself: removing one view gives eInvalidId, removing all sheets
    // gives eOk.
    if (id.isNull()) {
        Sheets none;
        Vorn::ErrorStatus status = Vorn::eOk;
        edit(none, status);
        return status;
    }
    KoDbObjectPointer<KoDbCorvaneMappings> mappings(id, KoDbOpenMode::kForWrite);
    if (mappings.openStatus() != Vorn::eOk) {
        return mappings.openStatus();
    }
    Sheets sheets = mappings->sheets();
    Vorn::ErrorStatus status = Vorn::eOk;
    // On false the edited copy is dropped and the stored table stays as it was, even if the lambda
    // had already changed the copy.
    if (edit(sheets, status)) {
        mappings->setSheets(std::move(sheets));
    }
    return status;
}

// Returns a copy, so callers loop over their own list and not over the open object's.
Sheets readMappings(KoDbDatabase* database) {
    KoDbObjectPointer<KoDbCorvaneMappings> mappings(
        KoDbCorvaneMappingsUtil::corvaneMappingsId(database, false), KoDbOpenMode::kForRead);
    return mappings.openStatus() == Vorn::eOk ? mappings->sheets() : Sheets();
}

// Any failure to open counts as gone, whatever its reason; an object that does open is gone only
// if it is erased.
bool isGone(KoDbDatabase* database, KoDbHandle handle) {
    KoDbObject* object = nullptr;
    if (kodbOpenKoDbObject(object, KoDbObjectId(database, handle), KoDbOpenMode::kForRead, true) !=
        Vorn::eOk) {
        return true;
    }
    // Read before close, since the pointer is not to be used afterwards.
    bool erased = object->isErased();
    object->close();
    return erased;
}
} // namespace

KoDbObjectId KoDbCorvaneMappingsUtil::corvaneMappingsId(KoDbDatabase* database, bool create) {
    return kodbNamedObjectId<KoDbCorvaneMappings>(database, kDictionaryKey, create);
}

Vorn::ErrorStatus KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(KoDbDatabase* database,
                                                                  const KoDbObjectId& layoutId,
                                                                  const KoDbObjectId& viewRepId,
                                                                  bool primary) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    // A fault switched on through testing.h ends the call here, before any object is opened or
    // changed.
    if (kotest::hasViewRepFault(kotest::ViewRepFault::addBdrViewIdToMappings))
        return Vorn::eGeneralFailure;
    if (layoutId.isNull()) {
        return Vorn::eInvalidId;
    }
    std::uint64_t viewId = 0;
    std::uint32_t sheetId = 0;
    {
        KoDbObject* object = nullptr;
        if (kodbOpenKoDbObject(object, viewRepId, KoDbOpenMode::kForRead) != Vorn::eOk) {
            return Vorn::eInvalidId;
        }
        // An object of another kind leaves both ids at 0, which the test below turns into
        // eInvalidId just like a holder whose ids are 0.
        if (const auto* holder = dynamic_cast<const KoDbBdrViewIdHolder*>(object)) {
            viewId = holder->bdrViewId();
            sheetId = holder->bdrSheetId();
        }
        object->close();
    }
    if (viewId == 0 || sheetId == 0) {
        return Vorn::eInvalidId;
    }
    return changeMappings(database, true, [&](Sheets& sheets, Vorn::ErrorStatus& status) {
        // The view rep's old entry is taken out of every sheet, as it may have been mapped to a
        // different one. This touches only the copy, so a refusal further down keeps the old
        // entry.
        for (KoDbCorvaneMappings::Sheet& sheet : sheets) {
            std::erase_if(sheet.views, [&](const KoDbCorvaneMappings::View& view) {
                return view.viewRep == viewRepId.handle();
            });
        }
        // Matching on either id finds conflicts as well as the right sheet. With sheet 1 on layout
        // A, adding sheet 2 on layout A finds that entry by its layout, sees the other sheet id
        // and is refused; sheet 1 on layout B is refused in the same way.
        auto sheet = std::find_if(sheets.begin(), sheets.end(), [&](const auto& s) {
            return s.sheetId == sheetId || s.layout == layoutId.handle();
        });
        if (sheet == sheets.end()) {
            // The insert may move the vector's storage, so the iterator is taken from its result.
            sheet = sheets.insert(sheets.end(), {sheetId, layoutId.handle(), {}});
        } else if (sheet->sheetId != sheetId || sheet->layout != layoutId.handle()) {
            status = Vorn::eRefused;
            return false;
        }
        // Only the view rep is kept unique here: two view reps with the same server view id both
        // stay in the table.
        sheet->views.push_back({viewRepId.handle(), viewId, primary});
        return true;
    });
}

Vorn::ErrorStatus KoDbCorvaneMappingsUtil::removeBdrViewIdFromMappings(KoDbDatabase* database,
                                                                       std::uint64_t viewId) {
    // Takes out every entry with this view id, on all sheets. A sheet that loses its last view
    // stays mapped to its layout.
    return changeMappings(database, false, [&](Sheets& sheets, Vorn::ErrorStatus& status) {
        std::size_t removed = 0;
        for (KoDbCorvaneMappings::Sheet& sheet : sheets) {
            removed += std::erase_if(sheet.views, [&](const KoDbCorvaneMappings::View& view) {
                return view.viewId == viewId;
            });
        }
        status = removed != 0 ? Vorn::eOk : Vorn::eInvalidId;
        return removed != 0;
    });
}

Vorn::ErrorStatus KoDbCorvaneMappingsUtil::getBdrSheetIdFromMappings(KoDbDatabase* database,
                                                                     const KoDbObjectId& layoutId,
                                                                     std::uint32_t& sheetId) {
    sheetId = 0;
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    for (const KoDbCorvaneMappings::Sheet& sheet : readMappings(database)) {
        // A null layout id matches nothing, even if a stored sheet has a null layout handle.
        if (!layoutId.isNull() && sheet.layout == layoutId.handle()) {
            sheetId = sheet.sheetId;
            return Vorn::eOk;
        }
    }
    return Vorn::eInvalidId;
}

Vorn::ErrorStatus KoDbCorvaneMappingsUtil::removeBdrSheetIdFromMappings(KoDbDatabase* database,
                                                                        std::uint32_t sheetId) {
    return changeMappings(database, false, [&](Sheets& sheets, Vorn::ErrorStatus& status) {
        bool removed = std::erase_if(sheets, [&](const auto& s) { return s.sheetId == sheetId; });
        status = removed ? Vorn::eOk : Vorn::eInvalidId;
        return removed;
    });
}

Vorn::ErrorStatus
KoDbCorvaneMappingsUtil::removeAllBdrSheetIdsFromMappings(KoDbDatabase* database) {
    // An empty table is no error here: the lambda answers false, nothing is written and the status
    // stays eOk.
    return changeMappings(database, false, [](Sheets& sheets, Vorn::ErrorStatus&) {
        bool any = !sheets.empty();
        sheets.clear();
        return any;
    });
}

Vorn::ErrorStatus KoDbCorvaneMappingsUtil::getLayoutIdsFromMappings(KoDbDatabase* database,
                                                                    KoDbObjectIdArray& layoutIds) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    // Layouts are not checked for being erased; getInvalidIdsFromMappings finds those. The ids are
    // added to what the array already holds.
    for (const KoDbCorvaneMappings::Sheet& sheet : readMappings(database)) {
        layoutIds.append(KoDbObjectId(database, sheet.layout));
    }
    return Vorn::eOk;
}

KoDbObjectId KoDbCorvaneMappingsUtil::getLayoutIdFromMappings(KoDbDatabase* database,
                                                              std::uint32_t sheetId) {
    for (const KoDbCorvaneMappings::Sheet& sheet : readMappings(database)) {
        if (sheet.sheetId == sheetId) {
            return KoDbObjectId(database, sheet.layout);
        }
    }
    return KoDbObjectId::kNull;
}

Vorn::ErrorStatus
KoDbCorvaneMappingsUtil::getInvalidIdsFromMappings(KoDbDatabase* database,
                                                   std::vector<std::uint32_t>& sheetIds,
                                                   std::vector<std::uint64_t>& viewIds) {
    if (database == nullptr) {
        return Vorn::eNullDatabase;
    }
    for (const KoDbCorvaneMappings::Sheet& sheet : readMappings(database)) {
        if (isGone(database, sheet.layout)) {
            sheetIds.push_back(sheet.sheetId);
            // The views of a sheet without layout are not listed, since removing the sheet takes
            // them along. If sheet 3 holds views 10 and 11 and its layout is erased, only 3 is
            // reported.
            continue;
        }
        for (const KoDbCorvaneMappings::View& view : sheet.views) {
            if (isGone(database, view.viewRep)) {
                viewIds.push_back(view.viewId);
            }
        }
    }
    return Vorn::eOk;
}
