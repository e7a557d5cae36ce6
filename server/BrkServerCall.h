#pragma once
// What the server operations of the COM client share: the interface of the
// calling thread held for one call, the COM values made for the call and
// freed when it ends, and the readers of the server's replies.
//
// A reply is read into a copy of the caller's output, which takes it only
// when the whole image was read: a reply array of the wrong type or an image
// the byte format rejects is an error status and leaves the output as it was.

#include "server/IBrkDrawingManager.h"
#include "server/kobk/ByteCursor.h"
#include "server/kobk/Variant.h"

#include "kout/KoString.h"
#include "win/OleAuto.h"

#include <cstdint>
#include <functional>

namespace brkcall {

inline VARIANT_BOOL toVariantBool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// One call on the interface of the calling thread; E_FAIL, nothing sent, without one.
template <class Call>
HRESULT callServer(IBrkDrawingManager& client, void* cookie, Call call) {
    win::ComPtr<IKoBkDrawingManager> manager;
    client.drawingManagerForThread(manager.put(), cookie);
    if (!manager)
        return E_FAIL;
    return call(*manager.get());
}

// A string sent in: a new BSTR of the text.
class InBstr {
public:
    explicit InBstr(const KoString& text) : mText(text.toBstr()) {}
    ~InBstr() { SysFreeString(mText); }
    InBstr(const InBstr&) = delete;
    InBstr& operator=(const InBstr&) = delete;
    BSTR get() const { return mText; }
    bool made() const { return mText != nullptr; }

private:
    BSTR mText;
};

// A string the server answers: starts as the given text (empty by default).
class OutBstr {
public:
    explicit OutBstr(const KoString& initial = KoString()) : mText(initial.toBstr()) {}
    ~OutBstr() { SysFreeString(mText); }
    OutBstr(const OutBstr&) = delete;
    OutBstr& operator=(const OutBstr&) = delete;
    BSTR* put() { return &mText; }
    bool made() const { return mText != nullptr; }
    // A null BSTR gives the empty string.
    KoString text() const { return KoString(win::bstrToWide(mText)); }

private:
    BSTR mText;
};

// A bool the server answers, VARIANT_FALSE until it does.
class OutBool {
public:
    VARIANT_BOOL* put() { return &mValue; }
    // Only VARIANT_TRUE counts as true.
    bool exact() const { return mValue == VARIANT_TRUE; }
    bool nonzero() const { return mValue != VARIANT_FALSE; }

private:
    VARIANT_BOOL mValue = VARIANT_FALSE;
};

// A VARIANT of the call, empty at first and cleared at the end.
class CallVariant {
public:
    CallVariant() { VariantInit(&mValue); }
    ~CallVariant() { VariantClear(&mValue); }
    CallVariant(const CallVariant&) = delete;
    CallVariant& operator=(const CallVariant&) = delete;
    VARIANT* put() { return &mValue; }
    const VARIANT* get() const { return &mValue; }
    const VARIANT& value() const { return mValue; }

    // Packs a request record (kobk::toVariant); an empty list stays VT_EMPTY.
    template <class Record>
    HRESULT pack(const Record& record) {
        return kobk::toVariant(record, mValue);
    }
    // Packs a small record written inline.
    HRESULT packWith(const std::function<void(kobk::ByteCursor&)>& write);

private:
    VARIANT mValue;
};

// Visits the elements of a one-dimensional array of BSTR in order; answers
// E_INVALIDARG, visiting nothing, when the array is missing, holds another
// element type (whatever its VARIANT declares) or has bounds that disagree
// with the elements it holds; else the answer of ending the data access.
HRESULT forEachBstr(SAFEARRAY* array, const std::function<void(BSTR)>& visit);

// An out SAFEARRAY of BSTR, destroyed at the end.
class OutStringArray {
public:
    OutStringArray() = default;
    ~OutStringArray();
    OutStringArray(const OutStringArray&) = delete;
    OutStringArray& operator=(const OutStringArray&) = delete;
    SAFEARRAY** put() { return &mArray; }
    // Each element in order; E_INVALIDARG when the array is missing or is not
    // a one-dimensional array of BSTR (nothing is appended then).
    HRESULT forEach(const std::function<void(const KoString&)>& append) const;

private:
    SAFEARRAY* mArray = nullptr;
};

// True when the reply holds an array (of any content).
bool hasReplyArray(const VARIANT& reply);
// True when the reply holds an array with bytes.
bool hasReplyBytes(const VARIANT& reply);

// After a call that answered `called`: a failure is returned as it is; a
// success without a reply array is a failure (withoutReply), since an
// operation that reads a record has read nothing then; else the reply is read with the common rule
// (an empty array: E_FAIL) into a copy of `output` that replaces it only when
// whole.
// The failure of a success that left no reply to read; a condition of the
// server's own (facility 4) stays in it with its code.
inline HRESULT withoutReply(HRESULT called) {
    if (HRESULT_FACILITY(called) == FACILITY_ITF && called != kBrkNoReply)
        return static_cast<HRESULT>(static_cast<std::uint32_t>(called) | 0x80000000u);
    return E_FAIL;
}

template <class Record, class Reader>
HRESULT readInto(HRESULT called, const VARIANT& reply, Record& output, Reader reader) {
    if (FAILED(called))
        return called;
    if (!hasReplyArray(reply))
        return withoutReply(called);
    Record read = output;
    const HRESULT hr = kobk::readReply(reply, [&](kobk::ByteCursor& cursor) {
        reader(cursor, read);
        if (cursor.remaining() != 0)
            cursor.setFailed(); // bytes after the record: not the record asked for
    });
    if (FAILED(hr))
        return hr;
    output = std::move(read);
    return called;
}

// The same for the replies whose rule keeps the success when the array is
// missing or has no bytes: kBrkNoReply then, the output unchanged.
template <class Record, class Reader>
HRESULT readIntoKeepingEmpty(HRESULT called, const VARIANT& reply, Record& output, Reader reader) {
    if (SUCCEEDED(called) && !hasReplyBytes(reply))
        return kBrkNoReply;
    return readInto(called, reply, output, reader);
}

// The same for the replies whose rule keeps the success only when the array
// is missing (an empty one fails as the common rule says).
template <class Record, class Reader>
HRESULT readIntoKeepingMissing(HRESULT called, const VARIANT& reply, Record& output,
                               Reader reader) {
    if (SUCCEEDED(called) && !hasReplyArray(reply))
        return kBrkNoReply;
    return readInto(called, reply, output, reader);
}

// A call that sends one packed record; a record that cannot be packed is not
// sent and its failure is the answer.
template <class Record, class Call>
HRESULT sendRecord(const Record& record, Call call) {
    CallVariant packed;
    const HRESULT hr = packed.pack(record);
    return FAILED(hr) ? hr : call(packed.get());
}

} // namespace brkcall
