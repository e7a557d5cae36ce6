#pragma once
// Shared numbers of the geometry library: entity kinds, statuses and the
// version tag that field serialisation takes.

namespace KoGe {

// Entity kinds of the curve classes; the byte format of the exchanged records
// carries them as 32-bit values.
enum EntityId : int {
    kCircArc3d = 11,
    kEllipArc3d = 17,
    kLine3d = 19,
    kLineSeg3d = 23,
    kPolyline3d = 40,
    kNurbCurve3d = 42,
};

enum ErrorStatus : int {
    kOk = 0,
    // A filer read ran past the end of its bytes.
    kEndOfFile = 1,
    // The fields read do not describe a valid object.
    kInvalidInput = 2,
};

} // namespace KoGe

enum class KoGeLibVersion : int {
    kRelease0_95 = 95,
};
