/*
 * Constructs a view around its own record; copies of the view share that record.
 */
#include "vizorra/DrawingViewData.h"

namespace VZR {

DrawingViewData::DrawingViewData(const kobk::ViewData* data, Key viewKey, Key parentKey)
    : key(viewKey), mData(std::make_shared<kobk::ViewData>(data ? *data : kobk::ViewData())),
      mParentKey(parentKey) {}

} // namespace VZR
