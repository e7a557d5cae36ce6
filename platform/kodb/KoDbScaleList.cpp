/*
 * Keeps a drawing's annotation scales as an ordered list in a dictionary under the named objects,
 * keyed by position. Readers find the dictionary, collect its ids and open each scale in turn.
 * setEntries replaces the whole list: it checks the request, opens the old scales and the
 * dictionary for write, enters the wanted scales under new keys, reusing old ones by name, and
 * erases those left over.
 */
#include "kodb/KoDbScaleList.h"

#include "kodb/KoDbAnnotationScale.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbDictionary.h"
#include "kodb/KoDbObjectPointer.h"

#include <cstdio>
#include <memory>

namespace {

using Entry = KoDbScaleList::Entry;
using ScalePointer = KoDbObjectPointer<KoDbAnnotationScale>;

// Zero padding makes text order agree with position order: 2 gives A00002 and 10 gives A00010,
// while unpadded A10 would sort before A2.
std::wstring keyOf(int position) {
    wchar_t key[16];
    std::swprintf(key, std::size(key), L"A%05d", position);
    return key;
}

KoDbObjectId listId(KoDbDatabase* database) {
    // This read open ends on return, which lets openListForWrite open the same dictionary for
    // write afterwards.
    KoDbObjectPointer<KoDbDictionary> named(database->namedObjectsDictionaryId(),
                                            KoDbOpenMode::kForRead);
    KoDbObjectId id;
    if (named.openStatus() == Vorn::eOk)
        named->getAt(KoDbScaleList::kDictionaryName, id);
    return id;
}

// The list's dictionary open for write, made when the drawing has none.
Vorn::ErrorStatus openListForWrite(KoDbDatabase* database, KoDbDictionary*& list) {
    list = nullptr;
    const KoDbObjectId existing = listId(database);
    // On success the caller has to close the list, whether it was found or made.
    if (!existing.isNull())
        return kodbOpenObject(list, existing, KoDbOpenMode::kForWrite);
    KoDbObjectPointer<KoDbDictionary> named(database->namedObjectsDictionaryId(),
                                            KoDbOpenMode::kForWrite);
    if (named.openStatus() != Vorn::eOk)
        return named.openStatus();
    auto* made = new KoDbDictionary;
    KoDbObjectId id;
    const Vorn::ErrorStatus status = named->setAt(KoDbScaleList::kDictionaryName, made, id);
    if (status != Vorn::eOk) {
        // The dictionary did not take the new object, so it is still owned here.
        delete made;
        return status;
    }
    list = made; // left open for write by the database
    return Vorn::eOk;
}

} // namespace

Vorn::ErrorStatus KoDbScaleList::scaleIds(KoDbDatabase* database, KoDbObjectIdArray& ids) {
    ids.removeAll();
    if (database == nullptr)
        return Vorn::eNullDatabase;
    const KoDbObjectId id = listId(database);
    // A drawing without the dictionary has an empty list, which is no error.
    if (id.isNull())
        return Vorn::eOk;
    KoDbObjectPointer<KoDbDictionary> list(id, KoDbOpenMode::kForRead);
    if (list.openStatus() != Vorn::eOk)
        return list.openStatus();
    for (const auto& [key, scaleId] : list->entries())
        ids.append(scaleId);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoDbScaleList::entries(KoDbDatabase* database, std::vector<Entry>& entries) {
    entries.clear();
    KoDbObjectIdArray ids;
    const Vorn::ErrorStatus status = scaleIds(database, ids);
    for (int i = 0; status == Vorn::eOk && i < ids.length(); ++i) {
        ScalePointer scale(ids[i], KoDbOpenMode::kForRead);
        // A scale that cannot be opened is left out, so the result may be shorter than the id
        // list.
        if (scale.openStatus() == Vorn::eOk)
            entries.push_back({scale->name(), scale->paperUnits(), scale->drawingUnits()});
    }
    return status;
}

Vorn::ErrorStatus KoDbScaleList::setEntries(KoDbDatabase* database,
                                            const std::vector<Entry>& wanted) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    if (wanted.size() > static_cast<std::size_t>(kMaxEntries))
        return Vorn::eRefused;
    // The whole request is checked before any object is opened, so one bad entry refuses it with
    // the drawing untouched.
    for (const Entry& entry : wanted)
        if (!KoDbAnnotationScale::isValid(entry.name, entry.paperUnits, entry.drawingUnits))
            return Vorn::eRefused;

    KoDbObjectIdArray oldIds;
    Vorn::ErrorStatus status = scaleIds(database, oldIds);
    if (status != Vorn::eOk)
        return status;
    // Every scale of the list open for write before anything changes, so a
    // refused open leaves the list as it was.
    std::vector<std::unique_ptr<ScalePointer>> old;
    // unique_ptr is needed because the scope objects cannot be copied. They hold every old scale
    // open until this function returns, then close it.
    for (int i = 0; i < oldIds.length(); ++i) {
        old.push_back(std::make_unique<ScalePointer>(oldIds[i], KoDbOpenMode::kForWrite));
        if (old.back()->openStatus() != Vorn::eOk)
            return old.back()->openStatus();
    }
    KoDbDictionary* list = nullptr;
    status = openListForWrite(database, list);
    if (status != Vorn::eOk)
        return status;

    for (const auto& [key, id] : list->entries())
        list->remove(key.c_str());
    // Marks old scales already taken, so two wanted entries of one name never share an object.
    std::vector<bool> kept(old.size(), false);
    // With 1:1 and 1:2 in the list and 1:2 and 1:5 wanted, 1:2 moves to A00000, 1:5 is made at
    // A00001 and 1:1 is erased.
    for (std::size_t position = 0; position < wanted.size(); ++position) {
        const Entry& entry = wanted[position];
        KoDbAnnotationScale* scale = nullptr;
        // Reusing the object of the same name keeps its id, so references to that scale still find
        // it.
        for (std::size_t i = 0; i < old.size() && !scale; ++i) {
            if (!kept[i] && old[i]->object()->name() == entry.name) {
                kept[i] = true;
                scale = old[i]->object();
            }
        }
        KoDbObjectId id;
        if (scale) {
            // A scale that only changes position does not have its values set again.
            if (scale->paperUnits() != entry.paperUnits ||
                scale->drawingUnits() != entry.drawingUnits)
                scale->set(entry.name, entry.paperUnits, entry.drawingUnits);
            list->setAt(keyOf(static_cast<int>(position)).c_str(), scale, id);
            continue;
        }
        auto* made = new KoDbAnnotationScale;
        list->setAt(keyOf(static_cast<int>(position)).c_str(), made, id); // leaves it open
        made->set(entry.name, entry.paperUnits, entry.drawingUnits);
        // Must follow setAt, since close refuses an object that has no database.
        made->close();
    }
    // erase needs the write open that the scope objects still hold.
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!kept[i])
            old[i]->object()->erase();
    // No scope object guards the list; left open for write, it would refuse every later open.
    list->close();
    return Vorn::eOk;
}

// Built on the first call and shared afterwards. Each name reads paper units to drawing units, so
// 1:50 puts 50 drawing units on one paper unit and 2:1 enlarges.
const std::vector<Entry>& KoDbScaleList::defaultEntries() {
    static const std::vector<Entry> kDefaults = {
        {L"1:1", 1, 1},   {L"1:2", 1, 2},   {L"1:4", 1, 4},   {L"1:5", 1, 5},   {L"1:8", 1, 8},
        {L"1:10", 1, 10}, {L"1:16", 1, 16}, {L"1:20", 1, 20}, {L"1:50", 1, 50}, {L"1:100", 1, 100},
        {L"2:1", 2, 1},   {L"4:1", 4, 1},   {L"5:1", 5, 1},   {L"10:1", 10, 1},
    };
    return kDefaults;
}
