#pragma once
// Test control of the drawing-view object library.

namespace kotest {
// The next count calls of KoCvBdrStorageUtil::unpack fail (eGeneralFailure).
void failNextUnpacks(int count);
// KoCvBdrStorageUtil::pack fails (eGeneralFailure) until reset.
void setPackFails(bool fails);
// KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase answers eGeneralFailure
// until reset.
void setViewRepListingFails(bool fails);

// The event reactor, registered databases, the unload permission and the
// storage faults.
void resetVelmirobj();
} // namespace kotest
