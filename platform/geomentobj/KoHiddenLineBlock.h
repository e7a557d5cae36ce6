#pragma once
// One block of hidden-line data: the curves of one view in view space, with
// the key of the view they belong to (the server view id, or the view rep's
// handle when the view is computed in process).
//
// Bytes, little-endian, no padding:
//   "HLD1"            4 bytes of magic
//   u32               version (2)
//   u64               view key
//   f64               scale
//   u32               curve count n
//   n times:
//     u8              visibility (1 visible, 2 hidden)
//     u8              kind (1 sharp edge, 2 smooth edge, 3 silhouette)
//     u64             body id
//     i32             edge id
//     i32             face number of a silhouette (0 for an edge)
//     curve record    u32 kind + the kind's geometry fields (KoCurveRecord.h)
//
// Version 1 blocks, whose curves hold no kind and no face number (visibility,
// body id, edge id, curve record), still read: their curves are sharp edges.
//
// Reading bounds the curve count by the bytes left and rejects any block
// that is cut short, carries bytes after its last curve, or holds a value the
// format does not allow; the output block is then left as it was.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoProjectedCurve.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct KoHiddenLineBlock {
    static constexpr std::uint32_t kVersion = 2;

    std::uint64_t viewKey = 0;
    double scale = 1.0;
    std::vector<KoProjectedCurve> curves;

    // kUnsupported for a curve that is missing or of a kind a record cannot carry.
    KoKernel::Status toBytes(std::vector<std::uint8_t>& bytes) const;
    static KoKernel::Status fromBytes(const std::uint8_t* data, std::size_t size,
                                      KoHiddenLineBlock& block);
};
