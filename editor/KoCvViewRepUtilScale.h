#pragma once
// Typed scales outside an editor: the automatic scale of the commands and the
// host reactors read them and add them to the host's scale list.

#include "kout/KoString.h"

namespace KoCvViewRepUtil {

// The scale a text gives (as KoCvScaleText reads it), above 1e-7; false with
// 0 for anything else.
bool parseScaleText(const wchar_t* text, double& value);
// Appends the text to the current drawing's scale list, as the scale it
// reads as (that many paper units for one drawing unit), unless a scale of
// that name (compared without case) is listed or the text is no scale.
void addScaleToList(const KoString& text);

} // namespace KoCvViewRepUtil
