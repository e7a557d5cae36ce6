#pragma once
// The server's side of the record byte format: request records read out of
// the VARIANTs the module sent, reply records written into the VARIANTs it
// answers, and the strings and string arrays of the replies.

#include "server/kobk/ByteCursor.h"

#include "win/OleAuto.h"

#include <functional>
#include <string>
#include <vector>

namespace serverrecords {

// A request record: E_INVALIDARG unless the VARIANT holds a byte array whose
// whole image the reader accepts. With emptyIsList a VT_EMPTY VARIANT is an
// empty list record (the reader is not called).
HRESULT read(const VARIANT* record, const std::function<void(kobk::ByteCursor&)>& reader,
             bool emptyIsList = false);
// A reply record as a byte array; E_POINTER without a VARIANT.
HRESULT answer(VARIANT* reply, const std::function<void(kobk::ByteCursor&)>& writer);
// A string reply, replacing what the BSTR held.
HRESULT answerText(BSTR* reply, const std::wstring& text);
HRESULT answerTexts(SAFEARRAY** reply, const std::vector<std::wstring>& texts);
// The bytes of a request record, as sent.
std::vector<std::uint8_t> bytesOf(const VARIANT* record);

} // namespace serverrecords
