/*
 * Turns a view image file into a BGRA pixel buffer, gathers the entities of model space, and
 * remembers which graphics host is installed. The host is one bare pointer shared by the whole
 * process: set replaces it and installed hands it back, so whoever installs a host must keep it
 * alive until another host or null takes its place. The other two functions keep no state between
 * calls.
 */
#include "velmirobj/KoCvImageUtil.h"

#include "geomentobj/KoViewImage.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoGiImageBGRA32.h"
#include "kout/KoString.h"

#include <cstring>

namespace {
KoCvImageUtil::GsHost* installedHost = nullptr;
} // namespace

bool KoCvImageUtil::convertImageToBGRA(const KoString& path, KoGiImageBGRA32& image) {
    const std::optional<KoViewImage> read = KoViewImage::readFile(path.toUtf8());
    if (!read)
        return false;
    // The width is widened first, so the product is computed in size_t.
    const std::size_t count = std::size_t{read->width} * read->height;
    KoGiPixelBGRA32* pixels = KoGiImageBGRA32::allocatePixels(count);
    // Four bytes for each pixel: an image 2 wide and 3 high has 6 pixels and copies 24 bytes.
    std::memcpy(static_cast<void*>(pixels), read->pixels.data(), count * 4);
    image.setImage(read->width, read->height, pixels);
    return true;
}

Vorn::ErrorStatus KoCvImageUtil::collectEntitiesToPreview(KoDbDatabase* database,
                                                          KoDbObjectIdArray& entities) {
    if (database == nullptr)
        return Vorn::eNullDatabase;
    KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(database->modelSpaceId(),
                                                       KoDbOpenMode::kForRead);
    if (modelSpace.openStatus() != Vorn::eOk)
        return modelSpace.openStatus();
    for (const KoDbObjectId& id : modelSpace->entityIds())
        entities.append(id);
    return Vorn::eOk;
}

void KoCvImageUtil::GsHost::set(GsHost* host) {
    installedHost = host;
}

KoCvImageUtil::GsHost* KoCvImageUtil::GsHost::installed() {
    return installedHost;
}

void kotest::resetGsHost() {
    installedHost = nullptr;
}
