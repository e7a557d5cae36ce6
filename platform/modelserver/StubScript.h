#pragma once
// The server side's test hooks on one served call: the call log with the
// arguments as received, when a test asked for it, and the reply shaped as
// a test scripted it.

#include "modelserver/testing.h"

#include "win/Com.h"
#include "win/OleAuto.h"

#include <string>
#include <type_traits>
#include <vector>

namespace modelserver {

class StubScript {
public:
    // `logged`: whether this server keeps the call log (a test asked for it).
    StubScript(const char* where, int position, int call,
               const std::vector<kotest::ServerReply>& replies, bool logged);
    bool logged() const { return mLogged; }
    void logCall(const std::string& arguments) const;
    // The script for this call, or null.
    const kotest::ServerReply* reply() const { return mReply; }

private:
    const char* mWhere;
    int mPosition;
    bool mLogged;
    const kotest::ServerReply* mReply = nullptr;
};

void describeText(std::string& out, BSTR text);
void describeVariant(std::string& out, const VARIANT& value);
void describeArray(std::string& out, const SAFEARRAY* array);
void describeDouble(std::string& out, double value);

template <class V>
void describeValue(std::string& out, const V& value) {
    if constexpr (std::is_same_v<V, double>)
        describeDouble(out, value);
    else if constexpr (std::is_arithmetic_v<V>)
        out += std::to_string(value);
    else if constexpr (std::is_same_v<V, BSTR>)
        describeText(out, value);
    else if constexpr (std::is_same_v<V, VARIANT>)
        describeVariant(out, value);
    else if constexpr (std::is_same_v<V, SAFEARRAY*>)
        describeArray(out, value);
    else
        out += value ? "object" : "null";
}

void reshapeValue(VARIANT& value, const kotest::ServerReply& script);
void reshapeValue(SAFEARRAY*& value, const kotest::ServerReply& script);

} // namespace modelserver
