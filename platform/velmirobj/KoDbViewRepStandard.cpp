/*
 * Keeps a drawing's standard as one value struct and files it as seven integers in a fixed order.
 * The stream carries no field names, so dwgOutFields and dwgInFields must keep the same order and
 * widths.
 */
#include "velmirobj/KoDbViewRepStandard.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewRepStandard, L"KoDbObject")

namespace {
// Registers how to make an empty object of this class by name; dwgInFields then fills it.
const KoDbDwgFile::FiledClass kFiled(L"KoDbViewRepStandard", [] {
    return std::unique_ptr<KoDbObject>(new KoDbViewRepStandard);
});
} // namespace

Vorn::ErrorStatus KoDbViewRepStandard::setInfo(const KoDbViewRepStandardInfo& info) {
    return modify([&] { mInfo = info; });
}

void KoDbViewRepStandard::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeInt32(mInfo.resolutionType);
    filer.writeUInt32(mInfo.flag1);
    filer.writeUInt32(mInfo.flag2);
    filer.writeUInt32(mInfo.flag3);
    filer.writeInt32(mInfo.projectionType);
    filer.writeUInt32(mInfo.lostFunctionality);
    filer.writeInt32(mInfo.previewDisplay);
}

Vorn::ErrorStatus KoDbViewRepStandard::dwgInFields(KoDbDwgFiler& filer) {
    // Read into a local first, so a filer error leaves the current standard untouched.
    KoDbViewRepStandardInfo info;
    info.resolutionType = filer.readInt32();
    info.flag1 = filer.readUInt32();
    info.flag2 = filer.readUInt32();
    info.flag3 = filer.readUInt32();
    info.projectionType = filer.readInt32();
    info.lostFunctionality = filer.readUInt32();
    info.previewDisplay = filer.readInt32();
    if (filer.status() != KoDbDwgFiler::eOk)
        return Vorn::eOpenFailed;
    mInfo = info;
    return Vorn::eOk;
}
