/*
 * Carries a drawing's scale list over a plain array: load copies the entries of KoDbScaleList out,
 * save builds them anew from the caller's array, and free releases what load allocated. Load adds
 * a last entry with a null name, and free goes by that mark since it gets no count. Save goes by
 * its count and needs no such entry.
 */
#include "kocore/KoEdScaleList.h"

#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbScaleList.h"
#include "kout/VornStatus.h"

#include <cstring>
#include <vector>

namespace {

KoDbDatabase* drawingOf(KoDbDatabase* database) {
    return database ? database : kodbHostApplicationServices()->workingDatabase();
}

wchar_t* copyOf(const std::wstring& text) {
    auto* copy = new wchar_t[text.size() + 1];
    // The extra character is the terminating zero.
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

int koedLoadScaleList(KoScaleEntry** entries, int* count, KoDbDatabase* database) {
    if (entries == nullptr || count == nullptr)
        return Vorn::eError;
    *entries = nullptr;
    *count = 0;
    std::vector<KoDbScaleList::Entry> list;
    KoDbDatabase* drawing = drawingOf(database);
    if (drawing == nullptr || KoDbScaleList::entries(drawing, list) != Vorn::eOk)
        return Vorn::eError;
    // One entry more than listed: its null name ends the array for the free.
    auto* array = new KoScaleEntry[list.size() + 1];
    for (std::size_t i = 0; i < list.size(); ++i)
        array[i] = {copyOf(list[i].name), list[i].paperUnits, list[i].drawingUnits};
    *entries = array;
    *count = static_cast<int>(list.size());
    return Vorn::eNormal;
}

int koedSaveScaleList(const KoScaleEntry* entries, int count, KoDbDatabase* database) {
    KoDbDatabase* drawing = drawingOf(database);
    if (drawing == nullptr || count < 0 || (count > 0 && entries == nullptr))
        return Vorn::eError;
    std::vector<KoDbScaleList::Entry> list;
    for (int i = 0; i < count; ++i) {
        // Leaves before setEntries is reached, so one missing name keeps the stored list
        // unchanged.
        if (entries[i].name == nullptr)
            return Vorn::eError;
        list.push_back({entries[i].name, entries[i].paperUnits, entries[i].drawingUnits});
    }
    return KoDbScaleList::setEntries(drawing, list) == Vorn::eOk ? Vorn::eNormal : Vorn::eError;
}

void koedFreeScaleList(KoScaleEntry* entries) {
    if (entries == nullptr)
        return;
    // Each name is an allocation of its own and has to go before the array that holds the
    // pointers.
    for (KoScaleEntry* entry = entries; entry->name != nullptr; ++entry)
        delete[] entry->name;
    delete[] entries;
}
