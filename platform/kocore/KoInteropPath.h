#pragma once
// The interoperability folder of the modelling product, where its model
// server is installed. The folder may be empty and may lack a trailing
// separator.

#include "kout/KoString.h"
#include "kout/VornStatus.h"

// eInvalidId when the product is not installed (the folder is then empty).
Vorn::ErrorStatus koediGetBriskenInteroperabilityPath(KoString& folder);
// The form that also tells whether an installation is present: `installed`
// is empty when it is not. `folder` takes the interoperability folder.
Vorn::ErrorStatus koediGetBriskenInteroperabilityPath(bool, const KoString&, KoString& folder,
                                                      KoString& installed);

namespace kotest {
// Empty means "not installed" (the default).
void setBriskenInteroperabilityPath(const KoString& folder);
} // namespace kotest
