#pragma once
// One geometry object's fields through a BufferFiler built around the call,
// as the record format writes and reads every point, vector and curve. Inline,
// so the filer's operations inline into a list's loop.

#include "koge/KoGeFileIO.h"
#include "server/kobk/BufferFiler.h"
#include "server/kobk/ByteCursor.h"

namespace kobk {

inline constexpr KoGeLibVersion kGeometryVersion = KoGeLibVersion::kRelease0_95;

// A field the filer refuses fails the cursor.
template <class Geometry>
bool writeFields(ByteCursor& cursor, const Geometry& geometry) {
    BufferFiler filer(&cursor);
    if (KoGeFileIO::outFields(&filer, geometry, kGeometryVersion) == KoGe::kOk)
        return true;
    cursor.setFailed();
    return false;
}

// An image whose fields cannot be read, or do not make a valid object, ends
// the reading of the record; the object then keeps its value.
template <class Geometry>
bool readFields(ByteCursor& cursor, Geometry& geometry) {
    BufferFiler filer(&cursor);
    if (KoGeFileIO::inFields(&filer, geometry, kGeometryVersion) == KoGe::kOk)
        return true;
    cursor.markTruncated();
    return false;
}

} // namespace kobk
