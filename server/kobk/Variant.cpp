/*
 * Turns request records into VARIANTs holding a byte array, and runs a reader over the bytes of a
 * reply. On the way out, each record overload goes through pack(), which fills a fresh ByteCursor
 * with that record's writer and hands it to the cursor overload of toVariant(), where the size is
 * checked and the array made. On the way in, readReply() checks the array's shape, holds its data
 * for the length of the call and lets the caller's function read from it. In both directions
 * std::bad_alloc becomes E_OUTOFMEMORY.
 */
#include "server/kobk/Variant.h"

#include "koge/KoGePoint3d.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ViewRecords.h"

#include <cstring>
#include <limits>
#include <new>

namespace kobk {

namespace {

HRESULT fail(VARIANT& out, HRESULT error) {
    out.vt = VT_ERROR;
    out.scode = error;
    return error;
}

// Scope over a SAFEARRAY's data.
class ArrayAccess {
public:
    explicit ArrayAccess(SAFEARRAY* array) : mArray(array) {
        if (FAILED(SafeArrayAccessData(mArray, &mData)))
            mData = nullptr;
    }
    // Undoes only an access that succeeded: the constructor leaves mData null when it fails.
    ~ArrayAccess() {
        if (mData)
            SafeArrayUnaccessData(mArray);
    }
    ArrayAccess(const ArrayAccess&) = delete;
    ArrayAccess& operator=(const ArrayAccess&) = delete;
    const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(mData); }

private:
    SAFEARRAY* mArray;
    void* mData = nullptr;
};

template <class Record, class Writer>
HRESULT pack(const Record& record, VARIANT& out, bool isList, Writer writer) {
    try {
        ByteCursor cursor;
        writer(cursor, record);
        return toVariant(cursor, out, isList);
    } catch (const std::bad_alloc&) {
        return fail(out, E_OUTOFMEMORY);
    }
}

} // namespace

// Whatever out held is overwritten without being freed, so it must own nothing on entry.
HRESULT toVariant(const ByteCursor& written, VARIANT& out, bool emptyMeansNoArray) {
    if (written.failed() || !written.isWriting())
        return fail(out, E_INVALIDARG);
    const std::uint64_t size = written.size();
    if (size == 0 && emptyMeansNoArray)
        return S_OK;
    // The array counts its elements in a ULONG. With 32 bits, a size of 4294967300 would be cast
    // to 4 and the copy below would overrun the array.
    if (size > std::numeric_limits<ULONG>::max())
        return fail(out, E_INVALIDARG);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size));
    if (!array)
        return fail(out, E_OUTOFMEMORY);
    if (size > 0)
        std::memcpy(array->pvData, written.data(), size);
    out.vt = VT_ARRAY | VT_UI1;
    out.parray = array;
    return S_OK;
}

HRESULT toVariant(const ViewData& data, VARIANT& out) {
    return pack(data, out, false, writeViewData);
}

HRESULT toVariant(const KoGePoint3d& point, VARIANT& out) {
    return pack(point, out, false, writePoint);
}

HRESULT toVariant(const IdList& ids, VARIANT& out) {
    return pack(ids, out, true, writeIdList);
}

// Three empty lists still write their counts, so this image is never empty, unlike the bare lists
// that pass true.
HRESULT toVariant(const ViewSketchGeometries& sketch, VARIANT& out) {
    return pack(sketch, out, false, writeViewSketchGeometries);
}

HRESULT toVariant(const CurveList& curves, VARIANT& out) {
    return pack(curves, out, true, writeCurveList);
}

HRESULT toVariant(const DVO::EdgeInfo& edge, VARIANT& out) {
    return pack(edge, out, false, writeEdgeInfo);
}

HRESULT toVariant(const PointList& points, VARIANT& out) {
    return pack(points, out, true, writePointList);
}

HRESULT toVariant(const DocumentIdList& ids, VARIANT& out) {
    return pack(ids, out, true, writeDocumentIdList);
}

HRESULT toVariant(std::uint64_t id, VARIANT& out) {
    return pack(id, out, false, writeSingleId);
}

HRESULT readReply(const VARIANT& reply, const std::function<void(ByteCursor&)>& read) {
    if (!(reply.vt & VT_ARRAY) || !reply.parray)
        return S_OK;
    SAFEARRAY* array = reply.parray;
    // Tested ahead of the element type, so an empty array of any type answers E_FAIL and not
    // kMalformedRecord.
    if (!array->pvData || array->rgsabound[0].cElements == 0)
        return E_FAIL;
    // A byte image in name and in fact: the VARIANT's declared type and the
    // array's own element type must both be bytes.
    if (reply.vt != (VT_ARRAY | VT_UI1) || array->cDims != 1 || array->cbElements != 1 ||
        array->vt != VT_UI1)
        return kMalformedRecord;
    // Declared before the cursor, so the data stays accessible until the cursor is gone, on every
    // way out.
    const ArrayAccess access(array);
    if (!access.data())
        return E_FAIL;
    ByteCursor cursor(access.data(), array->rgsabound[0].cElements);
    try {
        read(cursor);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Taken before release(), so the answer does not depend on the state release() leaves behind.
    const bool malformed = cursor.failed();
    cursor.release();
    return malformed ? kMalformedRecord : S_OK;
}

} // namespace kobk
