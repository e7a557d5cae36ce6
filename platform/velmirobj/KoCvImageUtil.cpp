#include "velmirobj/KoCvImageUtil.h"

#include "geomentobj/KoViewImage.h"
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
    const std::size_t count = std::size_t{read->width} * read->height;
    KoGiPixelBGRA32* pixels = KoGiImageBGRA32::allocatePixels(count);
    std::memcpy(static_cast<void*>(pixels), read->pixels.data(), count * 4);
    image.setImage(read->width, read->height, pixels);
    return true;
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
