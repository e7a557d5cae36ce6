/*
 * Turns the arguments of a served call into one line of log text and swaps a finished answer for
 * the one a test scripted. A StubScript is made for one call: its constructor picks the matching
 * reply, logCall writes the line, and the describe functions build the text that goes into it. The
 * reshapeValue overloads work apart from the log, on a value the server has already answered, and
 * free that value before putting another in its place.
 */
#include "modelserver/StubScript.h"

#include "win/Utf16.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace modelserver {

namespace {

// High nibble first, two lower-case digits a byte: 0x3F gives "3f".
void appendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
}

SAFEARRAY* byteArray(const std::vector<std::uint8_t>& bytes) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    // An empty vector may have a null data(), so the copy is left out and the array simply has no
    // elements.
    if (array && !bytes.empty())
        std::memcpy(array->pvData, bytes.data(), bytes.size());
    return array;
}

} // namespace

// mWhere keeps the pointer and mReply will point into replies, so both the text and the vector
// must outlive this object.
StubScript::StubScript(const char* where, int position, int call,
                       const std::vector<kotest::ServerReply>& replies, bool logged)
    : mWhere(where), mPosition(position), mLogged(logged) {
    const auto kind = std::strcmp(where, "app") == 0 ? kotest::ServerInterface::application
                                                     : kotest::ServerInterface::drawingManager;
    // The loop does not stop at a match, so the last of several replies for the same call wins.
    for (const kotest::ServerReply& reply : replies)
        if (reply.where == kind && reply.position == position && reply.call == call)
            mReply = &reply;
}

// The arguments follow the position with no separator, so the caller's text has to bring its own.
void StubScript::logCall(const std::string& arguments) const {
    if (!mLogged)
        return;
    // Opened once for the server's life: the folder is looked at once, and
    // a namespace removed while the server runs is not made again.
    static const int fd =
        ::open(callLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // A failed open is remembered in the static too: nothing is logged for the rest of the
    // process, and the call itself goes on.
    if (fd < 0)
        return;
    const std::string line =
        std::string(mWhere) + ' ' + std::to_string(mPosition) + arguments + '\n';
    // One write per line: the lines of several servers never interleave.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
}

// Null is written without quotes, which keeps it apart from an empty string, written as "".
void describeText(std::string& out, BSTR text) {
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    out += win::toUtf8(win::bstrToWide(text));
    out += '"';
}

void describeDouble(std::string& out, double value) {
    char text[32];
    // 17 significant digits are enough to read the same double back; 0.1 becomes
    // 0.10000000000000001. The longest result, with sign and exponent, fits the 32 bytes.
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

void describeArray(std::string& out, const SAFEARRAY* array) {
    if (!array) {
        out += "null";
        return;
    }
    const ULONG count = array->rgsabound[0].cElements;
    if (array->vt == VT_BSTR) {
        out += "strings:[";
        for (ULONG i = 0; i < count; ++i) {
            if (i)
                out += ',';
            describeText(out, static_cast<BSTR*>(array->pvData)[i]);
        }
        out += ']';
        return;
    }
    // Other element types show their number and raw memory: a VT_I4 array of 1 and 2 reads
    // array3:0100000002000000.
    out += array->vt == VT_UI1 ? "bytes:" : "array" + std::to_string(array->vt) + ':';
    appendHex(out, static_cast<const std::uint8_t*>(array->pvData),
              std::size_t{count} * array->cbElements);
}

// The last branch prints all 8 bytes of the union as a signed integer whatever the type, so a
// VT_R8 of 1.0 reads vt5:4607182418800017408.
void describeVariant(std::string& out, const VARIANT& value) {
    if (value.vt == VT_EMPTY)
        out += "empty";
    else if (value.vt & VT_ARRAY)
        describeArray(out, value.parray);
    else if (value.vt == VT_BSTR)
        describeText(out, value.bstrVal);
    else
        out += "vt" + std::to_string(value.vt) + ':' + std::to_string(value.llVal);
}

void reshapeValue(VARIANT& value, const kotest::ServerReply& script) {
    using kotest::ReplyShape;
    if (script.shape == ReplyShape::asAnswered)
        return;
    // Frees the server's own answer and leaves VT_EMPTY, which is already the whole result for
    // noArray.
    VariantClear(&value);
    switch (script.shape) {
    case ReplyShape::asAnswered:
    case ReplyShape::noArray:
        return;
    case ReplyShape::emptyArray:
        value.parray = SafeArrayCreateVector(VT_UI1, 0, 0);
        break;
    case ReplyShape::bytes:
        value.parray = byteArray(script.bytes);
        break;
    case ReplyShape::wrongType:
        value.parray = SafeArrayCreateVector(VT_I4, 0, 2);
        // Sets its own type and returns, since the line after the switch would mark the array as
        // bytes.
        value.vt = VT_ARRAY | VT_I4;
        return;
    }
    value.vt = VT_ARRAY | VT_UI1;
}

void reshapeValue(SAFEARRAY*& value, const kotest::ServerReply& script) {
    using kotest::ReplyShape;
    if (script.shape == ReplyShape::asAnswered)
        return;
    // The caller's pointer is replaced through the reference, so the old array has to be freed
    // here or it would leak.
    SafeArrayDestroy(value);
    value = nullptr;
    switch (script.shape) {
    case ReplyShape::asAnswered:
    case ReplyShape::noArray:
        break;
    case ReplyShape::emptyArray:
        value = SafeArrayCreateVector(VT_BSTR, 0, 0);
        break;
    case ReplyShape::bytes:
    case ReplyShape::wrongType:
        // With no scripted bytes the array still gets two elements, so it differs from emptyArray
        // in its count as well as its type.
        value = byteArray(script.bytes.empty() ? std::vector<std::uint8_t>{1, 2} : script.bytes);
        break;
    }
}

} // namespace modelserver
