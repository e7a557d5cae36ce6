#include "server/kobk/ListRecords.h"

#include "koge/KoGePoint3d.h"
#include "server/kobk/GeometryRecords.h"

#include <bit>
#include <cstring>

namespace kobk {

namespace {

// Whether every element's image is as long as the first: then the first one
// sizes the list. Curves differ in length, so a long first curve must not
// make room for a long list of them.
enum class Width { Uniform, Varying };

template <Width width, class T, class Element>
ByteCursor& writeEach(ByteCursor& cursor, const std::vector<T>& items, Element element) {
    const std::uint64_t before = cursor.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        element(cursor, items[i]);
        if (width == Width::Uniform && i == 0)
            cursor.reserve((items.size() - 1) * (cursor.size() - before));
    }
    return cursor;
}

// Every element reader either advances or ends the image, so this ends. A
// uniform list is sized from the first element's bytes, so never beyond what
// the bytes left can hold.
template <Width width, class T, class Element>
ByteCursor& readToEnd(ByteCursor& cursor, std::vector<T>& items, Element element) {
    items.clear();
    while (cursor.remaining() > 0 && !cursor.failed()) {
        T item{};
        const std::uint64_t before = cursor.position();
        element(cursor, item);
        if (cursor.failed())
            break;
        const std::uint64_t taken = cursor.position() - before;
        if (taken == 0) {
            items.push_back(item);
            cursor.markTruncated();
            break;
        }
        if (width == Width::Uniform && items.empty())
            items.reserve(1 + cursor.remaining() / taken);
        items.push_back(item);
    }
    return cursor;
}

// Fixed-width values in one span each way.
template <class T>
ByteCursor& writeValues(ByteCursor& cursor, const std::vector<T>& values) {
    if (values.empty())
        return cursor;
    std::uint8_t* bytes = cursor.appendSpan(values.size() * sizeof(T));
    if (!bytes)
        return cursor;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, values.data(), values.size() * sizeof(T));
    } else {
        for (const T& value : values) {
            ByteCursor::toLittleEndian(value, bytes);
            bytes += sizeof(T);
        }
    }
    return cursor;
}

// A cut-off last value marks the image cut off, as a single read would.
template <class T>
ByteCursor& readValues(ByteCursor& cursor, std::vector<T>& values) {
    values.clear();
    if (cursor.failed())
        return cursor;
    const std::uint64_t count = cursor.remaining() / sizeof(T);
    if (count > 0) {
        const std::uint8_t* bytes = cursor.takeSpan(count * sizeof(T));
        if (!bytes)
            return cursor;
        values.resize(count);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(values.data(), bytes, count * sizeof(T));
        } else {
            for (T& value : values) {
                value = ByteCursor::fromLittleEndian<T>(bytes);
                bytes += sizeof(T);
            }
        }
    }
    if (cursor.remaining() > 0)
        cursor.markTruncated();
    return cursor;
}

void writeOnePoint(ByteCursor& cursor, const KoGePoint3d& point) {
    writePoint(cursor, point);
}
void readOnePoint(ByteCursor& cursor, KoGePoint3d& point) {
    readPoint(cursor, point);
}
void writeOneCurve(ByteCursor& cursor, KoGeCurve3d* const& curve) {
    writeCurve(cursor, curve);
}
void readOneCurve(ByteCursor& cursor, KoGeCurve3d*& curve) {
    readCurve(cursor, curve);
}

} // namespace

ByteCursor& writeIdList(ByteCursor& cursor, const IdList& ids) {
    return writeValues(cursor, ids);
}

ByteCursor& writeDocumentIdList(ByteCursor& cursor, const DocumentIdList& ids) {
    return writeValues(cursor, ids);
}

ByteCursor& writePointList(ByteCursor& cursor, const PointList& points) {
    return writeEach<Width::Uniform>(cursor, points, writeOnePoint);
}

ByteCursor& writeCurveList(ByteCursor& cursor, const CurveList& curves) {
    return writeEach<Width::Varying>(cursor, curves, writeOneCurve);
}

ByteCursor& writeSingleId(ByteCursor& cursor, std::uint64_t id) {
    cursor.write(id);
    return cursor;
}

ByteCursor& writeSingle32(ByteCursor& cursor, std::uint32_t value) {
    cursor.write(value);
    return cursor;
}

ByteCursor& readIdList(ByteCursor& cursor, IdList& ids) {
    return readValues(cursor, ids);
}

ByteCursor& readDocumentIdList(ByteCursor& cursor, DocumentIdList& ids) {
    return readValues(cursor, ids);
}

ByteCursor& readPointList(ByteCursor& cursor, PointList& points) {
    return readToEnd<Width::Uniform>(cursor, points, readOnePoint);
}

ByteCursor& readCurveList(ByteCursor& cursor, CurveList& curves) {
    return readToEnd<Width::Varying>(cursor, curves, readOneCurve);
}

ByteCursor& readSingleId(ByteCursor& cursor, std::uint64_t& id) {
    cursor.read(id);
    return cursor;
}

ByteCursor& readSingle32(ByteCursor& cursor, std::uint32_t& value) {
    cursor.read(value);
    return cursor;
}

} // namespace kobk
