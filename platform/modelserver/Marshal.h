#pragma once
// Marshalling of method arguments, derived from the method's own signature:
// values and `const VARIANT*` records go in; every other pointer is in/out.
// The proxy side writes the arguments and reads the in/out values back; the
// stub side reads them into slots, calls the object and writes the slots back.

#include "modelserver/StubScript.h"
#include "modelserver/Wire.h"

#include <tuple>
#include <type_traits>

namespace modelserver {

// Turns interface pointers into object ids and back (objects of the server
// on its side, proxies on the client's).
class ObjectMapper {
public:
    // The id that stands for the object (0 for null); the mapper keeps its own reference.
    virtual std::uint64_t exportObject(IUnknown* object, const IID& iid) = 0;
    // A new reference for the id (null for 0).
    virtual IUnknown* importObject(std::uint64_t id, const IID& iid) = 0;

protected:
    ~ObjectMapper() = default;
};

template <class P>
constexpr bool isRecordIn = std::is_same_v<std::decay_t<P>, const VARIANT*>;
template <class P>
constexpr bool isInOut =
    std::is_pointer_v<std::decay_t<P>> && !std::is_same_v<std::decay_t<P>, BSTR> && !isRecordIn<P>;

template <class V>
void putValue(WireWriter& out, const V& value, ObjectMapper& mapper) {
    if constexpr (std::is_arithmetic_v<V>)
        out.pod(value);
    else if constexpr (std::is_same_v<V, BSTR>)
        out.bstr(value);
    else if constexpr (std::is_same_v<V, VARIANT>)
        out.variant(value);
    else if constexpr (std::is_same_v<V, SAFEARRAY*>)
        out.safeArray(value);
    else if constexpr (std::is_same_v<V, IUnknown*>)
        out.pod(mapper.exportObject(value, IUnknown::kIid));
    else
        static_assert(sizeof(V) == 0, "no wire form for this argument type");
}

template <class V>
bool getValue(WireReader& in, V& value, ObjectMapper& mapper) {
    if constexpr (std::is_arithmetic_v<V>) {
        value = in.pod<V>();
    } else if constexpr (std::is_same_v<V, BSTR>) {
        value = in.bstr();
    } else if constexpr (std::is_same_v<V, VARIANT>) {
        VariantInit(&value);
        return in.variant(&value);
    } else if constexpr (std::is_same_v<V, SAFEARRAY*>) {
        bool ok = false;
        value = in.safeArray(&ok);
        return ok;
    } else if constexpr (std::is_same_v<V, IUnknown*>) {
        const auto id = in.pod<std::uint64_t>();
        value = in.failed() ? nullptr : mapper.importObject(id, IUnknown::kIid);
    }
    return !in.failed();
}

template <class V>
void freeValue(V& value) {
    if constexpr (std::is_same_v<V, BSTR>) {
        SysFreeString(value);
        value = nullptr;
    } else if constexpr (std::is_same_v<V, VARIANT>) {
        VariantClear(&value);
    } else if constexpr (std::is_same_v<V, SAFEARRAY*>) {
        SafeArrayDestroy(value);
        value = nullptr;
    } else if constexpr (std::is_same_v<V, IUnknown*>) {
        if (value)
            value->Release();
        value = nullptr;
    }
}

// ---- proxy side ------------------------------------------------------------

template <class P>
void putArgument(WireWriter& out, const P& arg, ObjectMapper& mapper) {
    if constexpr (isRecordIn<P> || isInOut<P>) {
        out.pod<std::uint8_t>(arg != nullptr);
        if (!arg)
            return;
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<P>>, IUnknown*>)
            out.pod<std::uint64_t>(0); // an interface travels back only
        else
            putValue(out, *arg, mapper);
    } else {
        putValue(out, arg, mapper);
    }
}

// Replaces the caller's value with the server's; true when the reply held it.
template <class P>
bool readBack(WireReader& in, P& arg, ObjectMapper& mapper) {
    if constexpr (isInOut<P>) {
        using V = std::remove_pointer_t<P>;
        if (!in.pod<std::uint8_t>())
            return !in.failed();
        V fresh{};
        if (!getValue(in, fresh, mapper)) {
            freeValue(fresh);
            return false;
        }
        if (arg) {
            freeValue(*arg);
            *arg = fresh;
        } else {
            freeValue(fresh);
        }
    }
    return !in.failed();
}

// ---- stub side -------------------------------------------------------------

template <class P>
class StubSlot {
    static constexpr bool kPointer = isRecordIn<P> || isInOut<P>;
    using V = std::conditional_t<kPointer, std::remove_cv_t<std::remove_pointer_t<P>>, P>;

public:
    StubSlot() = default;
    StubSlot(const StubSlot&) = delete;
    StubSlot& operator=(const StubSlot&) = delete;
    ~StubSlot() { freeValue(mValue); }

    bool read(WireReader& in, ObjectMapper& mapper) {
        if constexpr (kPointer) {
            mPresent = in.pod<std::uint8_t>() != 0;
            if (!mPresent)
                return !in.failed();
            if constexpr (std::is_same_v<V, IUnknown*>)
                return in.pod<std::uint64_t>(), !in.failed();
        }
        return getValue(in, mValue, mapper);
    }
    P argument() {
        if constexpr (kPointer)
            return mPresent ? &mValue : nullptr;
        else
            return mValue;
    }
    // The value as the method received it, for the call log.
    void describe(std::string& out) const {
        if constexpr (kPointer) {
            if (!mPresent) {
                out += "null";
                return;
            }
        }
        describeValue(out, mValue);
    }
    // Gives a scripted shape to a reply the method answered.
    void reshape(const kotest::ServerReply& script) {
        if constexpr (isInOut<P> && (std::is_same_v<V, VARIANT> || std::is_same_v<V, SAFEARRAY*>))
            if (mPresent)
                reshapeValue(mValue, script);
    }
    void write(WireWriter& out, ObjectMapper& mapper) {
        if constexpr (isInOut<P>) {
            out.pod<std::uint8_t>(mPresent);
            if (mPresent)
                putValue(out, mValue, mapper);
        }
    }

private:
    V mValue{};
    bool mPresent = true;
};

// Reads the arguments of `method`, calls it on the target, writes the
// in/out values; answers the method's HRESULT. With a script, the call is
// logged with its arguments as received (when the log is kept) and its
// reply shaped as scripted.
template <class I, class... P>
HRESULT invokeStub(I* target, HRESULT (I::*method)(P...), WireReader& in, WireWriter& out,
                   ObjectMapper& mapper, StubScript* script = nullptr) {
    std::tuple<StubSlot<P>...> slots;
    const bool ok =
        std::apply([&](auto&... slot) { return (slot.read(in, mapper) && ... && true); }, slots);
    if (!ok || !in.atEnd())
        return RPC_X_BAD_STUB_DATA;
    if (script && script->logged()) {
        std::string arguments;
        std::apply(
            [&](const auto&... slot) { ((arguments += ' ', slot.describe(arguments)), ...); },
            slots);
        script->logCall(arguments);
    }
    HRESULT hr =
        std::apply([&](auto&... slot) { return (target->*method)(slot.argument()...); }, slots);
    if (const kotest::ServerReply* reply = script ? script->reply() : nullptr) {
        std::apply([&](auto&... slot) { (slot.reshape(*reply), ...); }, slots);
        if (reply->setResult)
            hr = reply->result;
    }
    std::apply([&](auto&... slot) { (slot.write(out, mapper), ...); }, slots);
    return hr;
}

} // namespace modelserver
