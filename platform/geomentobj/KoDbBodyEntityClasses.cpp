// The classes of solids, surfaces and regions, and their filing.

#include "geomentobj/KoDb3dSolid.h"
#include "geomentobj/KoDbRegion.h"
#include "geomentobj/KoDbSurface.h"
#include "kodb/KoDbDwgFile.h"
#include "kout/KoRxClass.h"

KORX_DEFINE_BUILTIN_CLASS(KoDb3dSolid, L"KoDbBodyEntity")
KORX_DEFINE_BUILTIN_CLASS(KoDbSurface, L"KoDbBodyEntity")
KORX_DEFINE_BUILTIN_CLASS(KoDbRegion, L"KoDbBodyEntity")

namespace {
// Makes a T but returns it as its base class, so that one function type serves the three classes.
template <class T>
std::unique_ptr<KoDbObject> create() {
    return std::unique_ptr<KoDbObject>(new T);
}

// Constructed during static initialization, each of these pairs a class name with the function
// that makes an empty entity of that class.
const KoDbDwgFile::FiledClass kSolid(L"KoDb3dSolid", create<KoDb3dSolid>);
const KoDbDwgFile::FiledClass kSurface(L"KoDbSurface", create<KoDbSurface>);
const KoDbDwgFile::FiledClass kRegion(L"KoDbRegion", create<KoDbRegion>);
} // namespace
