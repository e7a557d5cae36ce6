#pragma once
// Packing a request record into a VARIANT (a one-dimensional VT_UI1 SAFEARRAY
// with lower bound 0) and reading a reply record out of one.

#include "server/kobk/ByteCursor.h"
#include "server/kobk/ListRecords.h"
#include "win/OleAuto.h"

#include <cstdint>
#include <functional>

struct KoGePoint3d;

namespace kobk {

struct ViewData;
struct ViewSketchGeometries;
namespace DVO {
struct EdgeInfo;
}

// A reply image that is cut off or inconsistent (HRESULT_FROM_WIN32(ERROR_INVALID_DATA)).
inline constexpr HRESULT kMalformedRecord = static_cast<HRESULT>(0x8007000Du);

// S_OK with the VARIANT holding VT_ARRAY | VT_UI1. An empty list record leaves
// the VARIANT untouched and succeeds. A value that does not fit its field
// answers E_INVALIDARG, an array that cannot be made E_OUTOFMEMORY; either way
// the VARIANT holds that error as VT_ERROR and no array.
HRESULT toVariant(const ViewData& data, VARIANT& out);
HRESULT toVariant(const KoGePoint3d& point, VARIANT& out);
HRESULT toVariant(const IdList& ids, VARIANT& out);
HRESULT toVariant(const ViewSketchGeometries& sketch, VARIANT& out);
HRESULT toVariant(const CurveList& curves, VARIANT& out);
HRESULT toVariant(const DVO::EdgeInfo& edge, VARIANT& out);
HRESULT toVariant(const PointList& points, VARIANT& out);
HRESULT toVariant(const DocumentIdList& ids, VARIANT& out);
HRESULT toVariant(std::uint64_t id, VARIANT& out);
// The bytes of a writing cursor, for the small records built inline; with
// emptyMeansNoArray an empty cursor leaves the VARIANT untouched.
HRESULT toVariant(const ByteCursor& written, VARIANT& out, bool emptyMeansNoArray = false);

// Reads a reply: no array (VT_ARRAY absent or a null array) reads nothing and
// answers S_OK; an array without data or elements answers E_FAIL, one that is
// not a one-dimensional byte array, declared and held as bytes, kMalformedRecord; otherwise read
// runs on a reading cursor over the bytes and a cut-off or inconsistent image answers
// kMalformedRecord (the fields read stay read).
HRESULT readReply(const VARIANT& reply, const std::function<void(ByteCursor&)>& read);

} // namespace kobk
