#pragma once
// A projected edge sent to the model server. The curve and the thread info are
// borrowed: the record never deletes them.

#include <cstdint>

class KoGeCurve3d;

namespace kobk::DVO {

struct ThreadInfo;

struct EdgeInfo {
    // The server's edge-type numbering; it travels in one byte.
    enum EdgeType : std::uint32_t {};

    std::int32_t edgeId = 0;
    EdgeType edgeType{0};
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    KoGeCurve3d* curve = nullptr;
    ThreadInfo* threadInfo = nullptr;
};

} // namespace kobk::DVO
