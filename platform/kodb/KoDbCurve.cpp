/*
 * Stores the vertex and edge tags of a curve and gives subclasses the steps to file them. Reading
 * has two phases: readTags fills a temporary, and the subclass calls commitTags once its whole
 * read has succeeded.
 */
#include "kodb/KoDbCurve.h"

#include "kodb/KoDbDwgFiler.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbCurve, L"KoDbEntity")

namespace {
void writeList(KoDbDwgFiler& filer, const std::vector<std::int32_t>& tags) {
    filer.writeUInt32(static_cast<std::uint32_t>(tags.size()));
    for (std::int32_t tag : tags)
        filer.writeInt32(tag);
}

// Stops at a count the rest of the bytes cannot hold.
std::vector<std::int32_t> readList(KoDbDwgFiler& filer) {
    std::vector<std::int32_t> tags;
    const std::uint32_t count = filer.readUInt32();
    for (std::uint32_t i = 0; i < count && filer.status() == KoDbDwgFiler::eOk; ++i)
        tags.push_back(filer.readInt32());
    return tags;
}
} // namespace

// Replaces both lists together; an empty list clears the tags of that kind.
Vorn::ErrorStatus KoDbCurve::setTags(const std::vector<std::int32_t>& vertexTags,
                                     const std::vector<std::int32_t>& edgeTags) {
    return modify([&] {
        mVertexTags = vertexTags;
        mEdgeTags = edgeTags;
    });
}

// Vertex tags go first, each list after its own count, matching readTags.
void KoDbCurve::writeTags(KoDbDwgFiler& filer) const {
    writeList(filer, mVertexTags);
    writeList(filer, mEdgeTags);
}

KoDbCurve::Tags KoDbCurve::readTags(KoDbDwgFiler& filer) {
    Tags tags;
    tags.vertex = readList(filer);
    tags.edge = readList(filer);
    return tags;
}

void KoDbCurve::commitTags(Tags tags) {
    mVertexTags = std::move(tags.vertex);
    mEdgeTags = std::move(tags.edge);
}
