#pragma once
// Drawing views for tests, made through the object library from hidden-line
// bytes written out by hand here, so no test depends on the writer it checks.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint3d.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <cstdint>
#include <vector>

class KoDbDatabase;

namespace testviews {

struct Segment {
    KoGePoint3d start;
    KoGePoint3d end;
    bool visible = true;
    std::uint64_t body = 7;
    std::int32_t edge = 1;
};

// A block in the documented layout: "HLD1", version 1, the view key, the
// scale, the count, then per curve visibility, body, edge and a line-segment
// record (kind 23, start and end as three doubles each).
std::vector<std::uint8_t> blockBytes(std::uint64_t key, const std::vector<Segment>& segments,
                                     double scale = 1.0);

// The layout of that name in the database.
KoDbObjectId layoutNamed(KoDbDatabase* database, const wchar_t* name = L"Layout1");

// An info for a view of the source on the layout, with the parent when given.
KoDbViewRepInfo info(KoDbDatabase* database, KoDbViewRep::SourceType source,
                     const KoDbObjectId& parent = KoDbObjectId::kNull,
                     const KoDbObjectId& layout = KoDbObjectId::kNull);

// Creates the view rep from the bytes; a null id (with a test failure) when
// the object library refuses.
KoDbObjectId make(KoDbViewRepInfo info, const std::vector<std::uint8_t>& block);
// A view of the source on the database's first layout, one segment long,
// keyed by the server view.
KoDbObjectId make(KoDbDatabase* database, KoDbViewRep::SourceType source,
                  const KoDbObjectId& parent = KoDbObjectId::kNull, std::uint64_t serverView = 0);

} // namespace testviews
