#pragma once
// The transport's byte encoding of COM values: little-endian, strings as
// UTF-16 code units, arrays with their element type, lower bound and count.

#include "win/Com.h"
#include "win/OleAuto.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace modelserver {

inline constexpr HRESULT RPC_X_BAD_STUB_DATA = static_cast<HRESULT>(0x800706F7u);

class WireWriter {
public:
    template <class T>
    void pod(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        mBytes.insert(mBytes.end(), bytes, bytes + sizeof value);
    }
    void bytes(const void* data, std::size_t count);
    void bstr(BSTR text);
    void variant(const VARIANT& value);
    void safeArray(const SAFEARRAY* array);
    void guid(const GUID& id) { bytes(&id, sizeof id); }
    // Replaces bytes already written (a length known only at the end).
    void overwrite(std::size_t offset, const void* data, std::size_t count) {
        std::memcpy(mBytes.data() + offset, data, count);
    }

    const std::vector<std::uint8_t>& data() const { return mBytes; }
    std::size_t size() const { return mBytes.size(); }

private:
    std::vector<std::uint8_t> mBytes;
};

// Reading past the end or a malformed value sets failed(); what was read
// until then stays owned by the caller.
class WireReader {
public:
    WireReader(const std::uint8_t* data, std::size_t size) : mData(data), mLeft(size) {}

    template <class T>
    T pod() {
        T value{};
        bytes(&value, sizeof value);
        return value;
    }
    bool bytes(void* out, std::size_t count);
    BSTR bstr();
    // The variant must be empty; on failure it stays empty.
    bool variant(VARIANT* out);
    SAFEARRAY* safeArray(bool* ok);
    GUID guid() { return pod<GUID>(); }

    bool failed() const { return mFailed; }
    bool atEnd() const { return mLeft == 0; }

private:
    const std::uint8_t* mData;
    std::size_t mLeft;
    bool mFailed = false;
};

} // namespace modelserver
