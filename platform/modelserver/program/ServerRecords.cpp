/*
 * Turns byte arrays held in a VARIANT into values and packs replies the same way, or as strings.
 * The caller's function moves a ByteCursor along, and the cursor is checked once it returns. Reply
 * variables must be initialised beforehand, because their old content is freed.
 */
#include "ServerRecords.h"

#include <cstring>

namespace serverrecords {

namespace {
bool isByteArray(const VARIANT* record) {
    return record && record->vt == (VT_ARRAY | VT_UI1) && record->parray &&
           record->parray->cbElements == 1 && record->parray->cDims == 1;
}
} // namespace

HRESULT read(const VARIANT* record, const std::function<void(kobk::ByteCursor&)>& reader,
             bool emptyIsList) {
    // Returns without calling the reader, so the caller's list keeps the content it had.
    if (emptyIsList && record && record->vt == VT_EMPTY)
        return S_OK;
    if (!isByteArray(record) || record->parray->rgsabound[0].cElements == 0)
        return E_INVALIDARG;
    kobk::ByteCursor cursor(static_cast<const std::uint8_t*>(record->parray->pvData),
                            record->parray->rgsabound[0].cElements);
    reader(cursor);
    // Leftover bytes count as an error too: a record must be used up exactly.
    return cursor.failed() || cursor.remaining() != 0 ? E_INVALIDARG : S_OK;
}

HRESULT answer(VARIANT* reply, const std::function<void(kobk::ByteCursor&)>& writer) {
    if (!reply)
        return E_POINTER;
    kobk::ByteCursor cursor;
    writer(cursor);
    // Checked before VariantClear, so a failed writer leaves the caller's old value in place.
    if (cursor.failed())
        return E_FAIL;
    VariantClear(reply);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(cursor.size()));
    if (!array)
        return E_OUTOFMEMORY;
    if (cursor.size())
        std::memcpy(array->pvData, cursor.data(), cursor.size());
    reply->vt = VT_ARRAY | VT_UI1;
    reply->parray = array;
    return S_OK;
}

HRESULT answerText(BSTR* reply, const std::wstring& text) {
    if (!reply)
        return E_POINTER;
    BSTR made = win::allocBstr(text);
    if (!made)
        return E_OUTOFMEMORY;
    // The old string is freed only after the new one exists, so running out of memory keeps it.
    SysFreeString(*reply);
    *reply = made;
    return S_OK;
}

HRESULT answerTexts(SAFEARRAY** reply, const std::vector<std::wstring>& texts) {
    if (!reply)
        return E_POINTER;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
    if (!array)
        return E_OUTOFMEMORY;
    // The array owns these strings, and destroying it frees them.
    for (std::size_t i = 0; i < texts.size(); ++i)
        static_cast<BSTR*>(array->pvData)[i] = win::allocBstr(texts[i]);
    SafeArrayDestroy(*reply);
    *reply = array;
    return S_OK;
}

// Gives an empty vector both for a wrong type and for an empty array.
std::vector<std::uint8_t> bytesOf(const VARIANT* record) {
    if (!isByteArray(record))
        return {};
    const auto* bytes = static_cast<const std::uint8_t*>(record->parray->pvData);
    return std::vector<std::uint8_t>(bytes, bytes + record->parray->rgsabound[0].cElements);
}

} // namespace serverrecords
