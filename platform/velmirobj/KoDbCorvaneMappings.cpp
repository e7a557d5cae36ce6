/*
 * Keeps the sheet table in memory and files it as nested counted lists: a sheet count, then for
 * each sheet its fields, a view count and its views. Writer and reader list the fields by hand, so
 * a change to one needs the same change in the other, in the same order.
 */
#include "velmirobj/KoDbCorvaneMappings.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbCorvaneMappings, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbCorvaneMappings", [] {
    return std::unique_ptr<KoDbObject>(new KoDbCorvaneMappings);
});
} // namespace

Vorn::ErrorStatus KoDbCorvaneMappings::setSheets(std::vector<Sheet> sheets) {
    return modify([&] { mSheets = std::move(sheets); });
}

void KoDbCorvaneMappings::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeUInt32(static_cast<std::uint32_t>(mSheets.size()));
    for (const Sheet& sheet : mSheets) {
        filer.writeUInt32(sheet.sheetId);
        filer.writeHandle(sheet.layout);
        filer.writeUInt32(static_cast<std::uint32_t>(sheet.views.size()));
        for (const View& view : sheet.views) {
            filer.writeHandle(view.viewRep);
            filer.writeUInt64(view.viewId);
            filer.writeBool(view.primary);
        }
    }
}

// Reads into a local list and replaces the member only at the end, so a failed read leaves the
// earlier table as it was.
Vorn::ErrorStatus KoDbCorvaneMappings::dwgInFields(KoDbDwgFiler& filer) {
    std::vector<Sheet> sheets;
    std::uint32_t sheetCount = filer.readUInt32();
    // The status test ends the loop at the first failed read, so a count larger than the data does
    // not run on. A half-read sheet may still be appended, but the check after the loop discards
    // the whole list.
    for (std::uint32_t i = 0; i < sheetCount && filer.status() == KoDbDwgFiler::eOk; ++i) {
        Sheet sheet;
        sheet.sheetId = filer.readUInt32();
        sheet.layout = filer.readHandle();
        std::uint32_t viewCount = filer.readUInt32();
        for (std::uint32_t v = 0; v < viewCount && filer.status() == KoDbDwgFiler::eOk; ++v) {
            View view;
            view.viewRep = filer.readHandle();
            view.viewId = filer.readUInt64();
            view.primary = filer.readBool();
            sheet.views.push_back(view);
        }
        sheets.push_back(std::move(sheet));
    }
    if (filer.status() != KoDbDwgFiler::eOk) {
        return Vorn::eOpenFailed;
    }
    mSheets = std::move(sheets);
    return Vorn::eOk;
}
