#pragma once
// Byte images of the view records, the model-file descriptions, the drawing
// references, the body-file version and the view sketch. Each writer appends
// one record and each reader reads one; both return the cursor so calls chain.
// Readers leave every field they could not read as it was and mark the cursor
// failed; a list is resized to its count only when the bytes left can hold it.

#include "server/kobk/ByteCursor.h"

#include <vector>

namespace kobk {

struct ViewData;
struct KoDbModelRepInfos;
struct ViewSourceDocInfo;
struct DrawingReference;
struct QSKVersion;
struct ViewSketchGeometries;

ByteCursor& writeViewData(ByteCursor& cursor, const ViewData& data);
ByteCursor& readViewData(ByteCursor& cursor, ViewData& data);

ByteCursor& writeModelRepInfos(ByteCursor& cursor, const KoDbModelRepInfos& infos);
ByteCursor& readModelRepInfos(ByteCursor& cursor, KoDbModelRepInfos& infos);

ByteCursor& writeViewSourceDocInfo(ByteCursor& cursor, const ViewSourceDocInfo& info);
ByteCursor& readViewSourceDocInfo(ByteCursor& cursor, ViewSourceDocInfo& info);

ByteCursor& writeDrawingReferences(ByteCursor& cursor,
                                   const std::vector<DrawingReference>& references);
ByteCursor& readDrawingReferences(ByteCursor& cursor, std::vector<DrawingReference>& references);

ByteCursor& writeQSKVersion(ByteCursor& cursor, const QSKVersion& version);
ByteCursor& readQSKVersion(ByteCursor& cursor, QSKVersion& version);

// Edge tags travel before vertex tags.
ByteCursor& writeViewSketchGeometries(ByteCursor& cursor, const ViewSketchGeometries& sketch);
// The curves read are new and owned by the caller, not by the record.
ByteCursor& readViewSketchGeometries(ByteCursor& cursor, ViewSketchGeometries& sketch);

} // namespace kobk
