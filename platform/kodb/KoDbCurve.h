#pragma once
// The base of the curve entities (polylines, circles): the persistent ids
// the associative framework gave the curve's vertices and its edges, which
// sketch constraints name.

#include "kodb/KoDbEntity.h"

#include <cstdint>
#include <vector>

class KoDbDwgFiler;

class KoDbCurve : public KoDbEntity {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::vector<std::int32_t>& vertexTags() const { return mVertexTags; }
    const std::vector<std::int32_t>& edgeTags() const { return mEdgeTags; }
    Vorn::ErrorStatus setTags(const std::vector<std::int32_t>& vertexTags,
                              const std::vector<std::int32_t>& edgeTags);

protected:
    // The tags' part of a subclass's fields; reading takes them only when
    // the whole read succeeds (commitTags).
    void writeTags(KoDbDwgFiler& filer) const;
    struct Tags {
        std::vector<std::int32_t> vertex;
        std::vector<std::int32_t> edge;
    };
    static Tags readTags(KoDbDwgFiler& filer);
    void commitTags(Tags tags);

private:
    std::vector<std::int32_t> mVertexTags;
    std::vector<std::int32_t> mEdgeTags;
};
