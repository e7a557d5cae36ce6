#include "geomentobj/KoHiddenLineBlock.h"

#include "geomentobj/KoByteFiler.h"
#include "geomentobj/KoCurveRecord.h"

#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[4] = {'H', 'L', 'D', '1'};
// Visibility, body id, edge id and the smallest curve record.
constexpr std::size_t kMinimumCurveBytes = 1 + 8 + 4 + KoCurveRecord::kMinimumBytes;

bool isVisibility(std::uint8_t value) {
    return value == static_cast<std::uint8_t>(KoEdgeVisibility::kVisible) ||
           value == static_cast<std::uint8_t>(KoEdgeVisibility::kHidden);
}

} // namespace

KoKernel::Status KoHiddenLineBlock::toBytes(std::vector<std::uint8_t>& bytes) const {
    if (curves.size() > std::numeric_limits<std::uint32_t>::max())
        return KoKernel::Status::kUnsupported;
    KoByteFiler filer;
    filer.writeBytes(kMagic, sizeof kMagic);
    filer.writeUInt32(kVersion);
    filer.writeUInt64(viewKey);
    filer.writeDouble(scale);
    filer.writeUInt32(static_cast<std::uint32_t>(curves.size()));
    for (const KoProjectedCurve& c : curves) {
        if (!c.curve)
            return KoKernel::Status::kUnsupported;
        filer.writeUInt8(static_cast<std::uint8_t>(c.visibility));
        filer.writeUInt64(c.bodyId);
        filer.writeInt32(c.edgeId);
        if (KoCurveRecord::write(filer, *c.curve) != KoGe::kOk)
            return KoKernel::Status::kUnsupported;
    }
    bytes = filer.takeWritten();
    return KoKernel::Status::kOk;
}

KoKernel::Status KoHiddenLineBlock::fromBytes(const std::uint8_t* data, std::size_t size,
                                              KoHiddenLineBlock& block) {
    constexpr KoKernel::Status kMalformed = KoKernel::Status::kMalformedBlock;
    if (!data && size != 0)
        return kMalformed;
    KoByteFiler filer(data, size);
    char magic[4] = {};
    std::uint32_t version = 0, count = 0;
    KoHiddenLineBlock read;
    if (filer.readBytes(magic, sizeof magic) != KoGe::kOk ||
        std::memcmp(magic, kMagic, sizeof kMagic) != 0 || filer.readUInt32(&version) != KoGe::kOk ||
        version != kVersion || filer.readUInt64(&read.viewKey) != KoGe::kOk ||
        filer.readDouble(&read.scale) != KoGe::kOk || filer.readUInt32(&count) != KoGe::kOk ||
        count > filer.bytesLeft() / kMinimumCurveBytes)
        return kMalformed;
    read.curves.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        KoProjectedCurve curve;
        std::uint8_t visibility = 0;
        if (filer.readUInt8(&visibility) != KoGe::kOk || !isVisibility(visibility) ||
            filer.readUInt64(&curve.bodyId) != KoGe::kOk ||
            filer.readInt32(&curve.edgeId) != KoGe::kOk ||
            KoCurveRecord::read(filer, curve.curve) != KoGe::kOk)
            return kMalformed;
        curve.visibility = static_cast<KoEdgeVisibility>(visibility);
        read.curves.push_back(std::move(curve));
    }
    if (filer.bytesLeft() != 0)
        return kMalformed;
    block = std::move(read);
    return KoKernel::Status::kOk;
}
