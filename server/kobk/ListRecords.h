#pragma once
// Records that are a whole list (no count: the element count follows from the
// byte length) and the single-value records.

#include "server/kobk/ByteCursor.h"

#include <cstdint>
#include <vector>

struct KoGePoint3d;
class KoGeCurve3d;

namespace kobk {

using IdList = std::vector<std::uint64_t>;
using DocumentIdList = std::vector<std::uint32_t>;
using PointList = std::vector<KoGePoint3d>;
// Curve pointers; a null entry travels as kind 15.
using CurveList = std::vector<KoGeCurve3d*>;

ByteCursor& writeIdList(ByteCursor& cursor, const IdList& ids);
ByteCursor& writeDocumentIdList(ByteCursor& cursor, const DocumentIdList& ids);
ByteCursor& writePointList(ByteCursor& cursor, const PointList& points);
ByteCursor& writeCurveList(ByteCursor& cursor, const CurveList& curves);
ByteCursor& writeSingleId(ByteCursor& cursor, std::uint64_t id);
ByteCursor& writeSingle32(ByteCursor& cursor, std::uint32_t value);

// List readers replace the list with the elements up to the end of the image;
// a cut-off last element marks the cursor failed.
ByteCursor& readIdList(ByteCursor& cursor, IdList& ids);
ByteCursor& readDocumentIdList(ByteCursor& cursor, DocumentIdList& ids);
ByteCursor& readPointList(ByteCursor& cursor, PointList& points);
// The curves read are new and owned by the caller.
ByteCursor& readCurveList(ByteCursor& cursor, CurveList& curves);
ByteCursor& readSingleId(ByteCursor& cursor, std::uint64_t& id);
ByteCursor& readSingle32(ByteCursor& cursor, std::uint32_t& value);

} // namespace kobk
