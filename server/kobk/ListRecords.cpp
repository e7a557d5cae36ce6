#include "server/kobk/ListRecords.h"

#include "koge/KoGePoint3d.h"
#include "server/kobk/GeometryRecords.h"

namespace kobk {

namespace {

template <class T, class Element>
ByteCursor& writeEach(ByteCursor& cursor, const std::vector<T>& items, Element element) {
    for (const T& item : items)
        element(cursor, item);
    return cursor;
}

// Every element reader either advances or ends the image, so this ends.
template <class T, class Element>
ByteCursor& readToEnd(ByteCursor& cursor, std::vector<T>& items, Element element) {
    items.clear();
    while (cursor.remaining() > 0 && !cursor.failed()) {
        T item{};
        const std::uint64_t before = cursor.position();
        element(cursor, item);
        if (cursor.failed())
            break;
        items.push_back(item);
        if (cursor.position() == before)
            cursor.markTruncated();
    }
    return cursor;
}

template <class T>
void writeValue(ByteCursor& cursor, const T& value) {
    cursor.write(value);
}

template <class T>
void readValue(ByteCursor& cursor, T& value) {
    cursor.read(value);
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
    return writeEach(cursor, ids, writeValue<std::uint64_t>);
}

ByteCursor& writeDocumentIdList(ByteCursor& cursor, const DocumentIdList& ids) {
    return writeEach(cursor, ids, writeValue<std::uint32_t>);
}

ByteCursor& writePointList(ByteCursor& cursor, const PointList& points) {
    return writeEach(cursor, points, writeOnePoint);
}

ByteCursor& writeCurveList(ByteCursor& cursor, const CurveList& curves) {
    return writeEach(cursor, curves, writeOneCurve);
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
    return readToEnd(cursor, ids, readValue<std::uint64_t>);
}

ByteCursor& readDocumentIdList(ByteCursor& cursor, DocumentIdList& ids) {
    return readToEnd(cursor, ids, readValue<std::uint32_t>);
}

ByteCursor& readPointList(ByteCursor& cursor, PointList& points) {
    return readToEnd(cursor, points, readOnePoint);
}

ByteCursor& readCurveList(ByteCursor& cursor, CurveList& curves) {
    return readToEnd(cursor, curves, readOneCurve);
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
