#include "server/BrkServerCall.h"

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

HRESULT OutStringArray::forEach(const std::function<void(const KoString&)>& append) const {
    VARTYPE type = VT_EMPTY;
    if (!mArray || SafeArrayGetDim(mArray) != 1 || FAILED(SafeArrayGetVartype(mArray, &type)) ||
        type != VT_BSTR)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(mArray, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(mArray, 1, &upper)) || FAILED(SafeArrayLock(mArray)))
        return E_INVALIDARG;
    const auto* items = static_cast<const BSTR*>(mArray->pvData);
    for (LONG i = 0; i <= upper - lower; ++i)
        append(KoString(win::bstrToWide(items[i])));
    SafeArrayUnlock(mArray);
    return S_OK;
}

bool hasReplyBytes(const VARIANT& reply) {
    return (reply.vt & VT_ARRAY) && reply.parray && reply.parray->pvData &&
           reply.parray->rgsabound[0].cElements > 0;
}

} // namespace brkcall
