/*
 * Files a view edge as the bytes of a hidden-line block holding exactly one curve, and reads it
 * back the same way.
 */
#include "velmirobj/KoDbViewEdge.h"

#include "geomentobj/KoHiddenLineBlock.h"
#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbViewEdge, L"KoDbEntity")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbViewEdge",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbViewEdge); });

// A deep copy: the geometry is owned by its curve record, so the block needs its own and the
// entity keeps the one it has. A record without geometry is copied as one without.
KoProjectedCurve copyOf(const KoProjectedCurve& curve) {
    KoProjectedCurve copy;
    copy.visibility = curve.visibility;
    copy.bodyId = curve.bodyId;
    copy.edgeId = curve.edgeId;
    copy.curve.reset(curve.curve ? curve.curve->copy() : nullptr);
    return copy;
}
} // namespace

void KoDbViewEdge::dwgOutFields(KoDbDwgFiler& filer) const {
    KoHiddenLineBlock block;
    block.curves.push_back(copyOf(mCurve));
    std::vector<std::uint8_t> bytes;
    // A curve a block cannot carry never gets here: edges are made from blocks.
    if (block.toBytes(bytes) != KoKernel::Status::kOk)
        bytes.clear();
    filer.writeBytes(bytes);
}

// The filer's status is tested first, so bytes from a failed read are not parsed. A block with no
// curve or with two is rejected as well. mCurve is replaced only after these tests, so a failed
// load leaves the earlier curve in place.
Vorn::ErrorStatus KoDbViewEdge::dwgInFields(KoDbDwgFiler& filer) {
    const std::vector<std::uint8_t> bytes = filer.readBytes();
    KoHiddenLineBlock block;
    if (filer.status() != KoDbDwgFiler::eOk ||
        KoHiddenLineBlock::fromBytes(bytes.data(), bytes.size(), block) != KoKernel::Status::kOk ||
        block.curves.size() != 1)
        return Vorn::eOpenFailed;
    mCurve = std::move(block.curves.front());
    return Vorn::eOk;
}
