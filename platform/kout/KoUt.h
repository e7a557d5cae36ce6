#pragma once
// Utility services of the host.

#include "kout/KoString.h"

namespace KoUt {
// Text for the calling thread's last system error (GetLastError).
KoString GetSystemErrorMessage();
} // namespace KoUt
