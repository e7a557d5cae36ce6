/*
 * Writes projected curves to a byte block and reads them back. toBytes writes the current version
 * only, while fromBytes also takes the first, whose curves have no kind or face number. Both build
 * their result in a local and hand it over at the end, so a refused call leaves the output as it
 * was. The order of the fields is the format, so the two methods must change together.
 */
#include "geomentobj/KoHiddenLineBlock.h"

#include "geomentobj/KoByteFiler.h"
#include "geomentobj/KoCurveRecord.h"

#include <cstring>
#include <limits>

namespace {

// Four characters without a terminator, so sizeof counts just the bytes that are written and
// compared.
constexpr char kMagic[4] = {'H', 'L', 'D', '1'};
constexpr std::uint32_t kFirstVersion = 1;
// Visibility, body id, edge id and the smallest curve record; version 2 adds
// the kind and the face number.
constexpr std::size_t kMinimumFirstVersionCurveBytes = 1 + 8 + 4 + KoCurveRecord::kMinimumBytes;
// Beyond the curve record, a curve takes 13 bytes in the first version and 18 in the current one.
constexpr std::size_t kMinimumCurveBytes = kMinimumFirstVersionCurveBytes + 1 + 4;

bool isVisibility(std::uint8_t value) {
    return value == static_cast<std::uint8_t>(KoEdgeVisibility::kVisible) ||
           value == static_cast<std::uint8_t>(KoEdgeVisibility::kHidden);
}

// A range test, which relies on kSharp and kSilhouette being the lowest and highest kinds; a kind
// added outside them would be refused on reading.
bool isKind(std::uint8_t value) {
    return value >= static_cast<std::uint8_t>(KoCurveKind::kSharp) &&
           value <= static_cast<std::uint8_t>(KoCurveKind::kSilhouette);
}

} // namespace

KoKernel::Status KoHiddenLineBlock::toBytes(std::vector<std::uint8_t>& bytes) const {
    // The count is filed in 32 bits; a larger one would be cut by the cast below.
    if (curves.size() > std::numeric_limits<std::uint32_t>::max())
        return KoKernel::Status::kUnsupported;
    KoByteFiler filer;
    filer.writeBytes(kMagic, sizeof kMagic);
    filer.writeUInt32(kVersion);
    filer.writeUInt64(viewKey);
    filer.writeDouble(scale);
    filer.writeUInt32(static_cast<std::uint32_t>(curves.size()));
    for (const KoProjectedCurve& c : curves) {
        // The format has no mark for an absent curve, so a single null pointer refuses the whole
        // block.
        if (!c.curve)
            return KoKernel::Status::kUnsupported;
        filer.writeUInt8(static_cast<std::uint8_t>(c.visibility));
        filer.writeUInt8(static_cast<std::uint8_t>(c.kind));
        filer.writeUInt64(c.bodyId);
        filer.writeInt32(c.edgeId);
        filer.writeInt32(c.faceNumber);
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
        (version != kVersion && version != kFirstVersion) ||
        filer.readUInt64(&read.viewKey) != KoGe::kOk ||
        filer.readDouble(&read.scale) != KoGe::kOk || filer.readUInt32(&count) != KoGe::kOk)
        return kMalformed;
    const bool first = version == kFirstVersion;
    // The count comes from the data and is checked before memory is reserved for it. If 1000 bytes
    // were left and a curve took at least 50, a count of 20 would pass and 21 would not. Dividing
    // the bytes avoids the overflow that multiplying the count could bring.
    if (count > filer.bytesLeft() / (first ? kMinimumFirstVersionCurveBytes : kMinimumCurveBytes))
        return kMalformed;
    read.curves.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        KoProjectedCurve curve;
        std::uint8_t visibility = 0;
        // Stays as it is for a first-version block, whose curves thus all become sharp ones.
        std::uint8_t kind = static_cast<std::uint8_t>(KoCurveKind::kSharp);
        // The reads run from left to right and stop at the first failure; the version tests stand
        // inside the chain so that kind and face number are taken at their places. Raw bytes are
        // checked before they are cast to the enums.
        if (filer.readUInt8(&visibility) != KoGe::kOk || !isVisibility(visibility) ||
            (!first && (filer.readUInt8(&kind) != KoGe::kOk || !isKind(kind))) ||
            filer.readUInt64(&curve.bodyId) != KoGe::kOk ||
            filer.readInt32(&curve.edgeId) != KoGe::kOk ||
            (!first && filer.readInt32(&curve.faceNumber) != KoGe::kOk) ||
            KoCurveRecord::read(filer, curve.curve) != KoGe::kOk)
            return kMalformed;
        curve.visibility = static_cast<KoEdgeVisibility>(visibility);
        curve.kind = static_cast<KoCurveKind>(kind);
        read.curves.push_back(std::move(curve));
    }
    // Bytes left over mean that the count and the data disagree, so the block is refused rather
    // than read in part.
    if (filer.bytesLeft() != 0)
        return kMalformed;
    block = std::move(read);
    return KoKernel::Status::kOk;
}
