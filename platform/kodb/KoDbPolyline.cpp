/*
 * Stores a vertex list and a closed flag, and replaces them only with at least two finite
 * vertices. Setting, transforming and reading each build or receive a full list, test it with
 * isValid and then assign it, so a refusal leaves the old shape in place. Filing keeps the order
 * count, vertices, closed flag, tags.
 */
#include "kodb/KoDbPolyline.h"

#include "kodb/KoDbDwgFile.h"
#include "kodb/KoDbSketchGeometry.h"
#include "koge/KoGeMatrix3d.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoDbPolyline, L"KoDbCurve")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbPolyline",
                                     [] { return std::unique_ptr<KoDbObject>(new KoDbPolyline); });

// An empty list fails on its size, before all_of could accept it for having no bad vertex.
bool isValid(const std::vector<KoGePoint3d>& vertices) {
    return vertices.size() >= 2 &&
           std::all_of(vertices.begin(), vertices.end(),
                       [](const KoGePoint3d& p) { return kodbgeometry::isFinite(p); });
}
} // namespace

Vorn::ErrorStatus KoDbPolyline::setVertices(const std::vector<KoGePoint3d>& vertices, bool closed) {
    if (!isValid(vertices))
        return Vorn::eRefused;
    return modify([&] {
        mVertices = vertices;
        mClosed = closed;
    });
}

int KoDbPolyline::numSegments() const {
    const int count = static_cast<int>(mVertices.size());
    // Four vertices give 3 segments when open and 4 when closed; none or one gives 0.
    return count < 2 ? 0 : (mClosed ? count : count - 1);
}

Vorn::ErrorStatus KoDbPolyline::transformBy(const KoGeMatrix3d& matrix) {
    // Works on a copy, since finite vertices can overflow under a large matrix. A polyline that
    // has no vertices yet is refused too.
    std::vector<KoGePoint3d> moved = mVertices;
    for (KoGePoint3d& vertex : moved)
        vertex.transformBy(matrix);
    if (!isValid(moved))
        return Vorn::eRefused;
    return modify([&] { mVertices = std::move(moved); });
}

void KoDbPolyline::dwgOutFields(KoDbDwgFiler& filer) const {
    filer.writeUInt32(static_cast<std::uint32_t>(mVertices.size()));
    for (const KoGePoint3d& vertex : mVertices)
        kodbgeometry::writePoint(filer, vertex);
    filer.writeBool(mClosed);
    writeTags(filer);
}

Vorn::ErrorStatus KoDbPolyline::dwgInFields(KoDbDwgFiler& filer) {
    std::vector<KoGePoint3d> vertices;
    const std::uint32_t count = filer.readUInt32();
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i)
        vertices.push_back(kodbgeometry::readPoint(filer));
    const bool closed = filer.readBool();
    // Tags are held aside until the vertices have passed, so shape and tags change together or not
    // at all.
    Tags tags = readTags(filer);
    if (filer.status() != KoDbDwgFiler::eOk || !isValid(vertices))
        return Vorn::eOpenFailed;
    mVertices = std::move(vertices);
    mClosed = closed;
    commitTags(std::move(tags));
    return Vorn::eOk;
}
