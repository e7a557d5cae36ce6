/*
 * Writes COM values into a growing byte vector and reads them back from a bounded buffer. Each
 * reader method mirrors the writer method of the same name, so a change to the order or width of a
 * field has to be made in both. The reader's failure is sticky: once mFailed is set, further reads
 * consume nothing and pod returns zero, so several fields can be read in a row and checked once.
 * Counts from the message are compared with the bytes left before memory is allocated for them.
 */
#include "modelserver/Wire.h"

namespace modelserver {

namespace {
// Stands in the length field for a null BSTR, as length 0 already means an empty string.
constexpr std::uint32_t kNullString = 0xFFFFFFFFu;
// Sizes that no honest message reaches; a larger count is malformed.
constexpr std::uint32_t kMaxElements = 64u << 20;

// Only plain scalars travel in a variant; anything else would be read as a pointer.
bool isScalarType(std::uint16_t vt) {
    switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R8:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UI1:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
        return true;
    default:
        return false;
    }
}
} // namespace

void WireWriter::bytes(const void* data, std::size_t count) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    mBytes.insert(mBytes.end(), begin, begin + count);
}

void WireWriter::bstr(BSTR text) {
    if (!text) {
        pod(kNullString);
        return;
    }
    // The length counts code units, not bytes, and each unit is narrowed to 16 bits: "AB" is
    // written as 02 00 00 00 41 00 42 00.
    const UINT length = SysStringLen(text);
    pod<std::uint32_t>(length);
    for (UINT i = 0; i < length; ++i)
        pod<std::uint16_t>(static_cast<std::uint16_t>(text[i]));
}

// The type goes first because the reader chooses the payload by it. VT_EMPTY and VT_NULL have no
// payload and take 2 bytes; a VT_I4 takes 10, as scalars are sent as the full 8-byte union.
void WireWriter::variant(const VARIANT& value) {
    pod<std::uint16_t>(value.vt);
    if (value.vt & VT_ARRAY)
        safeArray(value.parray);
    else if (value.vt == VT_BSTR)
        bstr(value.bstrVal);
    else if (value.vt != VT_EMPTY && value.vt != VT_NULL)
        pod(value.ullVal); // every other kind is a scalar of at most 8 bytes
}

// Only the first dimension is written. Three bytes in a VT_UI1 array take 18: presence 1, type 2,
// lower bound 4, count 4, element size 4, data 3. String arrays leave out the element size, since
// each string carries its own length.
void WireWriter::safeArray(const SAFEARRAY* array) {
    pod<std::uint8_t>(array != nullptr);
    if (!array)
        return;
    pod<std::uint16_t>(array->vt);
    pod<std::int32_t>(array->rgsabound[0].lLbound);
    const std::uint32_t count = array->rgsabound[0].cElements;
    pod(count);
    if (array->vt == VT_BSTR) {
        for (std::uint32_t i = 0; i < count; ++i)
            bstr(static_cast<BSTR*>(array->pvData)[i]);
    } else {
        pod<std::uint32_t>(array->cbElements);
        if (count)
            bytes(array->pvData, std::size_t{count} * array->cbElements);
    }
}

bool WireReader::bytes(void* out, std::size_t count) {
    // Comparing with what is left, instead of advancing first, keeps mData inside the buffer for
    // every count.
    if (mFailed || count > mLeft) {
        mFailed = true;
        return false;
    }
    if (count)
        std::memcpy(out, mData, count);
    mData += count;
    mLeft -= count;
    return true;
}

// Null means either a null string or a failure, so callers must look at mFailed to tell them
// apart.
BSTR WireReader::bstr() {
    const auto length = pod<std::uint32_t>();
    if (mFailed || length == kNullString)
        return nullptr;
    // Widened before doubling: in 32 bits a length of 0x80000000 would double to 0 and pass.
    if (std::size_t{length} * 2 > mLeft) {
        mFailed = true;
        return nullptr;
    }
    std::vector<OLECHAR> units(length);
    for (auto& unit : units)
        unit = static_cast<OLECHAR>(pod<std::uint16_t>());
    BSTR text = SysAllocStringLen(units.data(), length);
    if (!text)
        mFailed = true;
    return text;
}

bool WireReader::variant(VARIANT* out) {
    const auto vt = pod<std::uint16_t>();
    if (mFailed)
        return false;
    if (vt & VT_ARRAY) {
        bool ok = false;
        SAFEARRAY* array = safeArray(&ok);
        if (!ok)
            return false;
        // The variant's element type is the array's: a reader goes by either.
        if (array && array->vt != (vt & ~VT_ARRAY)) {
            SafeArrayDestroy(array);
            mFailed = true;
            return false;
        }
        out->parray = array;
    } else if (vt == VT_BSTR) {
        out->bstrVal = bstr();
        if (mFailed)
            return false;
    } else if (vt != VT_EMPTY && vt != VT_NULL) {
        if (!isScalarType(vt)) {
            mFailed = true;
            return false;
        }
        out->ullVal = pod<std::uint64_t>();
        if (mFailed)
            return false;
    }
    // The type is set last: on the failing paths above the caller's variant still says VT_EMPTY,
    // and clearing it touches no payload.
    out->vt = vt;
    return true;
}

SAFEARRAY* WireReader::safeArray(bool* ok) {
    *ok = false;
    // A zero here is either a null array or a failed read; ok is true only for the first.
    if (!pod<std::uint8_t>()) {
        *ok = !mFailed;
        return nullptr;
    }
    const auto vt = pod<std::uint16_t>();
    const auto lower = pod<std::int32_t>();
    const auto count = pod<std::uint32_t>();
    if (mFailed || count > kMaxElements) {
        mFailed = true;
        return nullptr;
    }
    // Nothing is made for elements the message cannot hold: a string takes at
    // least its count.
    if (vt == VT_BSTR) {
        if (std::size_t{count} * sizeof(std::uint32_t) > mLeft) {
            mFailed = true;
            return nullptr;
        }
        SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, lower, count);
        if (!array) {
            mFailed = true;
            return nullptr;
        }
        // Each string goes straight into the array, so when one fails, destroying the array also
        // frees those read before it.
        for (std::uint32_t i = 0; i < count && !mFailed; ++i)
            static_cast<BSTR*>(array->pvData)[i] = bstr();
        if (mFailed) {
            SafeArrayDestroy(array);
            return nullptr;
        }
        *ok = true;
        return array;
    }
    const auto elementBytes = pod<std::uint32_t>();
    // The product of two 32-bit values fits in 64 bits, so it cannot wrap below the bytes left.
    if (mFailed || std::uint64_t{count} * elementBytes > mLeft) {
        mFailed = true;
        return nullptr;
    }
    SAFEARRAY* array = SafeArrayCreateVector(vt, lower, count);
    // The message's element size must equal that of the created array, because the copy is sized
    // by the message: a VT_I4 array sent with size 8 would otherwise write twice the memory
    // allocated.
    if (!array || array->cbElements != elementBytes ||
        !bytes(array->pvData, std::size_t{count} * elementBytes)) {
        if (array)
            SafeArrayDestroy(array);
        mFailed = true;
        return nullptr;
    }
    *ok = true;
    return array;
}

} // namespace modelserver
