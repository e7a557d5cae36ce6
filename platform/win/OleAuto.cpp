/*
 * Implements length-prefixed strings, one-dimensional arrays and variants on top of malloc and
 * calloc. Ownership is by deep copy: arrays and variants hold strings of their own, and reading a
 * string element or copying a variant gives the caller something to free. Arrays carry a lock
 * count that blocks their destruction. The variant calls build on the array calls, which build on
 * the string calls. Null strings are valid and have length zero, yet copying keeps them null.
 */
#include "win/OleAuto.h"
#include "win/Utf16.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint16_t kFeatureBstr = 0x0100;

ULONG elementSize(VARTYPE vt) {
    switch (vt) {
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_ERROR:
        return 4;
    case VT_R8:
    case VT_I8:
    case VT_UI8:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_EMPTY: // used to mean "no array" by callers; not an element type
    default:
        return 0;
    }
}

// The subtraction is done in 64 bits so that far-apart values can't overflow. With lower bound -1
// and 3 elements, index 1 gives offset 2 and passes, index 2 gives 3 and fails.
bool indexInRange(const SAFEARRAY* a, LONG index) {
    const auto offset = static_cast<std::int64_t>(index) - a->rgsabound[0].lLbound;
    return offset >= 0 && offset < static_cast<std::int64_t>(a->rgsabound[0].cElements);
}

// Needs an index that indexInRange has accepted. Lower bound 1, index 3 and 4-byte elements give
// byte offset 8.
void* elementAt(SAFEARRAY* a, LONG index) {
    return static_cast<char*>(a->pvData) +
           static_cast<std::size_t>(index - a->rgsabound[0].lLbound) * a->cbElements;
}

} // namespace

// The block is a 32-bit byte count, the units, then a terminator, and the result points just past
// the count. Three units take 4 + 6 + 2 = 12 bytes and store 6. A null text with a length gives
// that many zero units, for the caller to fill.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
    if (bytes > 0x7FFFFFF0u)
        return nullptr;
    auto* block = static_cast<char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const auto count = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &count, sizeof count);
    auto* units = reinterpret_cast<OLECHAR*>(block + sizeof(std::uint32_t));
    if (text && length)
        std::memcpy(units, text, bytes);
    else if (length)
        std::memset(units, 0, bytes);
    units[length] = 0;
    return units;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

// Steps back over the count to the address malloc returned, so it accepts only strings allocated
// here, or null.
void SysFreeString(BSTR text) {
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(std::uint32_t));
}

UINT SysStringLen(BSTR text) {
    if (!text)
        return 0;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<char*>(text) - sizeof bytes, sizeof bytes);
    // Taken from the stored count, so embedded zero units are included: a stored 6 gives 3.
    return bytes / sizeof(OLECHAR);
}

namespace win {

BSTR allocBstr(std::wstring_view text) {
    const std::u16string units = toUtf16(text);
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

std::u16string_view bstrView(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

std::wstring bstrToWide(BSTR text) { return fromUtf16(bstrView(text)); }

} // namespace win

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
    SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
    const ULONG size = elementSize(vt);
    if (dims != 1 || !bounds || size == 0)
        return nullptr;
    auto* a = new (std::nothrow) SAFEARRAY{};
    if (!a)
        return nullptr;
    a->cDims = 1;
    a->fFeatures = vt == VT_BSTR ? kFeatureBstr : 0;
    a->cbElements = size;
    a->rgsabound[0] = bounds[0];
    a->vt = vt;
    const std::size_t bytes = static_cast<std::size_t>(bounds[0].cElements) * size;
    if (bytes) {
        // Zeroed memory makes every string element null, which SafeArrayDestroy and
        // SafeArrayPutElement can free without a check. An array with no elements keeps pvData
        // null.
        a->pvData = std::calloc(bounds[0].cElements, size);
        if (!a->pvData) {
            delete a;
            return nullptr;
        }
    }
    return a;
}

HRESULT SafeArrayDestroy(SAFEARRAY* a) {
    if (!a)
        return S_OK;
    if (a->cLocks)
        return static_cast<HRESULT>(0x8002000Du); // DISP_E_ARRAYISLOCKED
    if (a->vt == VT_BSTR) {
        auto* items = static_cast<BSTR*>(a->pvData);
        for (ULONG i = 0; i < a->rgsabound[0].cElements; ++i)
            SysFreeString(items[i]);
    }
    std::free(a->pvData);
    delete a;
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
    if (!copy)
        return E_POINTER;
    *copy = nullptr;
    if (!source)
        return S_OK;
    SAFEARRAY* a = SafeArrayCreate(source->vt, 1, source->rgsabound);
    if (!a)
        return E_OUTOFMEMORY;
    const ULONG n = source->rgsabound[0].cElements;
    if (source->vt == VT_BSTR) {
        auto* from = static_cast<BSTR*>(source->pvData);
        auto* to = static_cast<BSTR*>(a->pvData);
        for (ULONG i = 0; i < n; ++i) {
            // On failure the elements not yet reached are still null, so destroying the
            // half-filled array frees just the strings already copied.
            if (from[i] && !(to[i] = SysAllocStringLen(from[i], SysStringLen(from[i])))) {
                SafeArrayDestroy(a);
                return E_OUTOFMEMORY;
            }
        }
    } else if (n) {
        std::memcpy(a->pvData, source->pvData, static_cast<std::size_t>(n) * a->cbElements);
    }
    *copy = a;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* a) {
    if (!a)
        return E_INVALIDARG;
    ++a->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* a) {
    if (!a || a->cLocks == 0)
        return E_UNEXPECTED;
    --a->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* a, void** data) {
    if (!a || !data)
        return E_INVALIDARG;
    // Held until SafeArrayUnaccessData, one call for each access, or the array can't be destroyed.
    ++a->cLocks;
    *data = a->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* a) { return SafeArrayUnlock(a); }

UINT SafeArrayGetDim(SAFEARRAY* a) { return a ? a->cDims : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* a, VARTYPE* vt) {
    if (!a || !vt)
        return E_INVALIDARG;
    *vt = a->vt;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* a, UINT dim, LONG* bound) {
    if (!a || !bound || dim != 1)
        return E_INVALIDARG;
    *bound = a->rgsabound[0].lLbound;
    return S_OK;
}

// The bound is inclusive: lower bound 1 with 5 elements gives 5, and an empty array from 0 gives
// -1, so a loop up to it runs zero times.
HRESULT SafeArrayGetUBound(SAFEARRAY* a, UINT dim, LONG* bound) {
    if (!a || !bound || dim != 1)
        return E_INVALIDARG;
    *bound = static_cast<LONG>(static_cast<std::int64_t>(a->rgsabound[0].lLbound) +
                               a->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* a, LONG* index, void* value) {
    if (!a || !index || !value)
        return E_INVALIDARG;
    if (!indexInRange(a, *index))
        return static_cast<HRESULT>(0x8002000Bu); // DISP_E_BADINDEX
    void* item = elementAt(a, *index);
    if (a->vt == VT_BSTR) {
        // For strings, value must point to a BSTR variable, whose old content is overwritten
        // without being freed.
        BSTR source = *static_cast<BSTR*>(item);
        BSTR copy = source ? SysAllocStringLen(source, SysStringLen(source)) : nullptr;
        if (source && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(value) = copy;
    } else {
        std::memcpy(value, item, a->cbElements);
    }
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* a, LONG* index, void* value) {
    if (!a || !index)
        return E_INVALIDARG;
    if (!indexInRange(a, *index))
        return static_cast<HRESULT>(0x8002000Bu);
    void* item = elementAt(a, *index);
    if (a->vt == VT_BSTR) {
        // Here value is the BSTR itself, not a pointer to one as in SafeArrayGetElement.
        BSTR source = static_cast<BSTR>(value);
        BSTR copy = source ? SysAllocStringLen(source, SysStringLen(source)) : nullptr;
        if (source && !copy)
            return E_OUTOFMEMORY;
        // The old string goes only after the copy exists, so a failed allocation leaves the
        // element as it was, and putting an element's own string back works.
        SysFreeString(*static_cast<BSTR*>(item));
        *static_cast<BSTR*>(item) = copy;
    } else {
        if (!value)
            return E_INVALIDARG;
        std::memcpy(item, value, a->cbElements);
    }
    return S_OK;
}

// Releases nothing, so it is for fresh memory; a variant in use goes through VariantClear.
void VariantInit(VARIANT* v) {
    if (!v)
        return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v)
        return E_INVALIDARG;
    if (v->vt & VT_ARRAY) {
        SafeArrayDestroy(v->parray);
    } else if (v->vt == VT_BSTR) {
        SysFreeString(v->bstrVal);
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (!target || !source)
        return E_INVALIDARG;
    if (target == source)
        return S_OK;
    // Built aside first, so target keeps its value if a copy fails and is cleared only once the
    // new one is complete.
    VARIANT copy;
    VariantInit(&copy);
    copy.vt = source->vt;
    if (source->vt & VT_ARRAY) {
        const HRESULT hr = SafeArrayCopy(source->parray, &copy.parray);
        if (FAILED(hr))
            return hr;
    } else if (source->vt == VT_BSTR) {
        copy.bstrVal = source->bstrVal
                           ? SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal))
                           : nullptr;
        if (source->bstrVal && !copy.bstrVal)
            return E_OUTOFMEMORY;
    } else {
        copy.ullVal = source->ullVal;
    }
    VariantClear(target);
    *target = copy;
    return S_OK;
}
