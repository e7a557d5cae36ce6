#pragma once
// The two directions of the record byte format behind one vocabulary, so each
// record lists its wire fields once (a template over RecordWriter or
// RecordReader) and its writer and reader cannot drift apart.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "server/kobk/ByteCursor.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/StringRecords.h"

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kobk {

namespace detail {
template <class T>
using WireType = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                             std::type_identity<T>>::type;
}

class RecordWriter {
public:
    explicit RecordWriter(ByteCursor& cursor) : mCursor(cursor) {}

    // A member in its full width.
    template <class T>
    RecordWriter& value(const T& member) {
        mCursor.write(static_cast<detail::WireType<T>>(member));
        return *this;
    }
    // An enumeration or carried 32-bit member in one byte; a value that does
    // not fit is refused rather than cut.
    template <class T>
    RecordWriter& oneByte(const T& member) {
        const auto wide = static_cast<detail::WireType<T>>(member);
        if (std::cmp_less(wide, 0) || std::cmp_greater(wide, 0xFF)) {
            mCursor.setFailed();
            return *this;
        }
        mCursor.write(static_cast<std::uint8_t>(wide));
        return *this;
    }
    // A reserved word: always sent as 0.
    RecordWriter& reserved(const std::uint32_t&) { return value(std::uint32_t{0}); }
    RecordWriter& text(const std::wstring& member) {
        writeString(mCursor, member);
        return *this;
    }
    RecordWriter& texts(const std::vector<std::wstring>& member) {
        return list(member, 4, [](RecordWriter& w, const std::wstring& t) { w.text(t); });
    }
    RecordWriter& point(const KoGePoint3d& member) {
        writePoint(mCursor, member);
        return *this;
    }
    RecordWriter& vector(const KoGeVector3d& member) {
        writeVector(mCursor, member);
        return *this;
    }
    RecordWriter& curve(const KoGeCurve3d* member) {
        writeCurve(mCursor, member);
        return *this;
    }
    // A 32-bit count, then each element.
    template <class T, class Element>
    RecordWriter& list(const std::vector<T>& items, std::uint64_t, Element element) {
        if (items.size() > std::numeric_limits<std::uint32_t>::max()) {
            mCursor.setFailed();
            return *this;
        }
        value(static_cast<std::uint32_t>(items.size()));
        for (const T& item : items)
            element(*this, item);
        return *this;
    }

private:
    ByteCursor& mCursor;
};

class RecordReader {
public:
    explicit RecordReader(ByteCursor& cursor) : mCursor(cursor) {}

    template <class T>
    RecordReader& value(T& member) {
        detail::WireType<T> wire{};
        if (mCursor.read(wire))
            member = static_cast<T>(wire);
        return *this;
    }
    // The byte widens by zero extension.
    template <class T>
    RecordReader& oneByte(T& member) {
        std::uint8_t wire = 0;
        if (mCursor.read(wire))
            member = static_cast<T>(wire);
        return *this;
    }
    RecordReader& reserved(std::uint32_t& member) { return value(member); }
    RecordReader& text(std::wstring& member) {
        readString(mCursor, member);
        return *this;
    }
    RecordReader& texts(std::vector<std::wstring>& member) {
        return list(member, 4, [](RecordReader& r, std::wstring& t) { r.text(t); });
    }
    RecordReader& point(KoGePoint3d& member) {
        readPoint(mCursor, member);
        return *this;
    }
    RecordReader& vector(KoGeVector3d& member) {
        readVector(mCursor, member);
        return *this;
    }
    RecordReader& curve(KoGeCurve3d*& member) {
        readCurve(mCursor, member);
        return *this;
    }
    // The count is bounded by the bytes left, at minBytes per element, before
    // the list is resized to it; a list whose count is missing keeps its value.
    template <class T, class Element>
    RecordReader& list(std::vector<T>& items, std::uint64_t minBytes, Element element) {
        std::uint32_t count = 0;
        if (!mCursor.read(count))
            return *this;
        if (std::uint64_t{count} * minBytes > mCursor.remaining()) {
            mCursor.markTruncated();
            return *this;
        }
        items.resize(count);
        for (T& item : items)
            element(*this, item);
        return *this;
    }

private:
    ByteCursor& mCursor;
};

// One record through its field list, in either direction.
template <class Record, class Fields>
ByteCursor& writeRecord(ByteCursor& cursor, const Record& record, Fields fields) {
    RecordWriter writer(cursor);
    fields(writer, record);
    return cursor;
}

template <class Record, class Fields>
ByteCursor& readRecord(ByteCursor& cursor, Record& record, Fields fields) {
    RecordReader reader(cursor);
    fields(reader, record);
    return cursor;
}

} // namespace kobk
