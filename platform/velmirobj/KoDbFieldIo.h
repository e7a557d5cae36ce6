#pragma once
// One list of fields serves both directions of filing: a class lists its
// fields once, in a template taking either of these, so what is written and
// what is read back cannot drift apart. Enumerations travel as 32-bit
// integers, handles as u64, points and vectors as three doubles, lists and
// sets as a u32 count and the elements.

#include "kodb/KoDbDwgFiler.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoString.h"

#include <cstdint>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

// The containers filed element by element (byte lists are filed whole).
template <class T>
inline constexpr bool kodbIsFiledList = false;
template <class T>
inline constexpr bool kodbIsFiledList<std::vector<T>> = true;
template <class T>
inline constexpr bool kodbIsFiledList<std::set<T>> = true;

class KoDbFieldWriter {
public:
    explicit KoDbFieldWriter(KoDbDwgFiler& filer) : mFiler(filer) {}

    void operator()(bool value) { mFiler.writeBool(value); }
    void operator()(std::int32_t value) { mFiler.writeInt32(value); }
    void operator()(std::uint32_t value) { mFiler.writeUInt32(value); }
    void operator()(std::uint64_t value) { mFiler.writeUInt64(value); }
    void operator()(double value) { mFiler.writeDouble(value); }
    void operator()(const std::wstring& value) { mFiler.writeString(value); }
    void operator()(const KoString& value) { mFiler.writeString(value.str()); }
    void operator()(KoDbHandle value) { mFiler.writeHandle(value); }
    void operator()(const KoGePoint3d& value) { mFiler.writeXYZ({value.x, value.y, value.z}); }
    void operator()(const KoGeVector3d& value) { mFiler.writeXYZ({value.x, value.y, value.z}); }
    void operator()(const std::vector<std::uint8_t>& value) { mFiler.writeBytes(value); }
    template <class T>
    requires std::is_enum_v<T>
    void operator()(T value) { mFiler.writeInt32(static_cast<std::int32_t>(value)); }
    template <class List>
    requires kodbIsFiledList<List>
    void operator()(const List& values) {
        mFiler.writeUInt32(static_cast<std::uint32_t>(values.size()));
        for (const auto& value : values)
            (*this)(value);
    }

private:
    KoDbDwgFiler& mFiler;
};

class KoDbFieldReader {
public:
    explicit KoDbFieldReader(KoDbDwgFiler& filer) : mFiler(filer) {}

    void operator()(bool& value) { value = mFiler.readBool(); }
    void operator()(std::int32_t& value) { value = mFiler.readInt32(); }
    void operator()(std::uint32_t& value) { value = mFiler.readUInt32(); }
    void operator()(std::uint64_t& value) { value = mFiler.readUInt64(); }
    void operator()(double& value) { value = mFiler.readDouble(); }
    void operator()(std::wstring& value) { value = mFiler.readString(); }
    void operator()(KoString& value) { value = KoString(mFiler.readString()); }
    void operator()(KoDbHandle& value) { value = mFiler.readHandle(); }
    void operator()(KoGePoint3d& value) {
        const KoDbXYZ xyz = mFiler.readXYZ();
        value = {xyz[0], xyz[1], xyz[2]};
    }
    void operator()(KoGeVector3d& value) {
        const KoDbXYZ xyz = mFiler.readXYZ();
        value = {xyz[0], xyz[1], xyz[2]};
    }
    void operator()(std::vector<std::uint8_t>& value) { value = mFiler.readBytes(); }
    template <class T>
    requires std::is_enum_v<T>
    void operator()(T& value) { value = static_cast<T>(mFiler.readInt32()); }
    // Elements grow only as they are read, so a hostile count ends at the
    // first read past the end. A set read from a file that lists an element
    // twice holds it once.
    template <class List>
    requires kodbIsFiledList<List>
    void operator()(List& values) {
        const std::uint32_t count = mFiler.readUInt32();
        values.clear();
        for (std::uint32_t i = 0; i < count && ok(); ++i) {
            typename List::value_type value{};
            (*this)(value);
            values.insert(values.end(), std::move(value));
        }
    }

    bool ok() const { return mFiler.status() == KoDbDwgFiler::eOk; }
    void fail() { mFiler.fail(); }

private:
    KoDbDwgFiler& mFiler;
};
