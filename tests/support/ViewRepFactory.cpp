/*
 * Makes view entities for tests without a running model server: blockBytes packs line segments
 * into a binary hidden-line block, info fills in the view's description, and make joins the two
 * and has KoDbViewRepHelper create the view. The short form of make runs through all three steps
 * with a single segment.
 */
#include "support/ViewRepFactory.h"

#include "kodb/KoDbLayoutManager.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace testviews {

namespace {
// Appends the value's raw bytes in the machine's byte order, without padding. The type sets the
// width, which is why blockBytes names it: a plain 1 put as std::uint64_t takes eight bytes.
template <class T>
void put(std::vector<std::uint8_t>& bytes, T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void putPoint(std::vector<std::uint8_t>& bytes, const KoGePoint3d& p) {
    put(bytes, p.x);
    put(bytes, p.y);
    put(bytes, p.z);
}
} // namespace

// The head takes 28 bytes: tag 4, number 4, key 8, scale 8, segment count 4. Each segment adds 17
// bytes and then its two points, so field order and widths must stay in step with whatever reads
// the block.
std::vector<std::uint8_t> blockBytes(std::uint64_t key, const std::vector<Segment>& segments,
                                     double scale) {
    std::vector<std::uint8_t> bytes = {'H', 'L', 'D', '1'};
    put<std::uint32_t>(bytes, 1);
    put<std::uint64_t>(bytes, key);
    put<double>(bytes, scale);
    put<std::uint32_t>(bytes, static_cast<std::uint32_t>(segments.size()));
    for (const Segment& s : segments) {
        put<std::uint8_t>(bytes, s.visible ? 1 : 2);
        put<std::uint64_t>(bytes, s.body);
        put<std::int32_t>(bytes, s.edge);
        put<std::uint32_t>(bytes, 23);
        putPoint(bytes, s.start);
        putPoint(bytes, s.end);
    }
    return bytes;
}

KoDbObjectId layoutNamed(KoDbDatabase* database, const wchar_t* name) {
    return kodbLayoutManager()->findLayoutNamed(name, database);
}

// A null parent makes a base view and any other a projected one; a null layout falls back to
// layoutNamed with its default name.
KoDbViewRepInfo info(KoDbDatabase* database, KoDbViewRep::SourceType source,
                     const KoDbObjectId& parent, const KoDbObjectId& layout) {
    KoDbViewRepInfo made;
    made.setDatabase(database);
    made.setLayoutId(layout.isNull() ? layoutNamed(database) : layout);
    made.setSourceType(source);
    made.setParentViewRepId(parent);
    made.setViewType(parent.isNull() ? KoDbViewRep::kBaseView : KoDbViewRep::kProjectedView);
    return made;
}

// Takes info by value, so the caller's copy does not receive the hidden-line data and can serve
// for another view.
KoDbObjectId make(KoDbViewRepInfo info, const std::vector<std::uint8_t>& block) {
    info.setViewRepHiddenLineData(new KoDbViewRepHiddenLineData(block.data(), block.size()));
    KoDbObjectId id;
    // A failed creation fails the test without stopping it, so the caller still gets an id back.
    EXPECT_EQ(KoDbViewRepHelper::createViewRep(info, id), Vorn::eOk);
    return id;
}

// The server view number becomes the block's key, and the segment runs from (0, 0, 0) to (1, 0,
// 0).
KoDbObjectId make(KoDbDatabase* database, KoDbViewRep::SourceType source,
                  const KoDbObjectId& parent, std::uint64_t serverView) {
    return make(info(database, source, parent),
                blockBytes(serverView, {Segment{{0, 0, 0}, {1, 0, 0}}}));
}

} // namespace testviews
