/*
 * Packs small requests into VARIANTs and walks the string arrays that the server answers with.
 * OutStringArray::forEach rests on forEachBstr, which checks shape, element type and bounds before
 * it opens the data, so a rejected array reaches no visitor. The two reply tests let the readers
 * in the header choose between reading a record and answering that nothing came.
 */
#include "server/BrkServerCall.h"

#include <cstdint>

namespace brkcall {

HRESULT CallVariant::packWith(const std::function<void(kobk::ByteCursor&)>& write) {
    kobk::ByteCursor cursor;
    write(cursor);
    return kobk::toVariant(cursor, mValue);
}

OutStringArray::~OutStringArray() {
    if (mArray)
        SafeArrayDestroy(mArray);
}

HRESULT forEachBstr(SAFEARRAY* array, const std::function<void(BSTR)>& visit) {
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        type != VT_BSTR || array->cbElements != sizeof(BSTR) ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return E_INVALIDARG;
    // The bounds come from the server: summed wide, and only as many elements
    // as the array holds.
    const std::int64_t count = std::int64_t{upper} - std::int64_t{lower} + 1;
    // Bounds 0 to 2 give 3, which must equal cElements. An empty array has its upper bound one
    // below the lower, gives 0 and passes.
    if (count < 0 || count != std::int64_t{array->rgsabound[0].cElements})
        return E_INVALIDARG;
    void* data = nullptr;
    // A null data pointer is accepted only for an empty array, where the loop below never reads
    // it.
    if (FAILED(SafeArrayAccessData(array, &data)) || (count > 0 && !data))
        return E_INVALIDARG;
    const auto* items = static_cast<const BSTR*>(data);
    for (std::int64_t i = 0; i < count; ++i)
        visit(items[i]);
    return SafeArrayUnaccessData(array);
}

HRESULT OutStringArray::forEach(const std::function<void(const KoString&)>& append) const {
    // The text is copied into a KoString for each element; the BSTRs stay with the array, which
    // frees them in its destructor.
    return forEachBstr(mArray, [&](BSTR item) { append(KoString(win::bstrToWide(item))); });
}

bool hasReplyArray(const VARIANT& reply) {
    return (reply.vt & VT_ARRAY) && reply.parray;
}

bool hasReplyBytes(const VARIANT& reply) {
    return hasReplyArray(reply) && reply.parray->pvData && reply.parray->rgsabound[0].cElements > 0;
}

} // namespace brkcall
