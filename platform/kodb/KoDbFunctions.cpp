/*
 * Free functions for the modified flag, symbol names and conversion between world and user
 * coordinates. Both conversions read the user frame from the system variables on each call and
 * leave the result untouched when it is unusable.
 */
#include "kodb/KoDbFunctions.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "koge/KoGeVector3d.h"

#include <cwchar>

int kodbGetDbmod(KoDbDatabase* database) {
    return database == nullptr ? 0 : database->dbmod();
}

int kodbSetDbmod(KoDbDatabase* database, int value) {
    if (database == nullptr) {
        return 0;
    }
    int previous = database->dbmod();
    database->setDbmod(value);
    return previous;
}

// The loop stops before the terminating zero, which wcschr would report as found. "A|B" passes
// only with pipeAllowed not 0.
bool kodbSNValid(const wchar_t* name, int pipeAllowed) {
    if (name == nullptr || *name == L'\0') {
        return false;
    }
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (std::wcschr(L"<>/\\\":;?*,=", *c) != nullptr || (*c == L'|' && pipeAllowed == 0)) {
            return false;
        }
    }
    return true;
}

namespace {

bool readPoint(const wchar_t* name, KoGeVector3d& vector) {
    const KoRxVariable* variable = KoRxVariablesDictionary::get()->getVariable(name);
    if (variable == nullptr || !variable->isReadable() || variable->value().type != kRbPoint3d)
        return false;
    const auto& p = variable->value().point;
    vector = KoGeVector3d(p[0], p[1], p[2]);
    return true;
}

bool userFrame(KoGeVector3d& origin, KoGeVector3d& xAxis, KoGeVector3d& yAxis,
               KoGeVector3d& zAxis) {
    if (!readPoint(L"UCSORG", origin) || !readPoint(L"UCSXDIR", xAxis) ||
        !readPoint(L"UCSYDIR", yAxis))
        return false;
    // Parallel axes give a zero cross product, so they are refused like zero-length ones, which
    // have no direction to normalise.
    zAxis = xAxis.crossProduct(yAxis);
    return xAxis.length() != 0.0 && yAxis.length() != 0.0 && zAxis.length() != 0.0;
}

} // namespace

bool kodbWcs2Ucs(const KoGePoint3d& world, KoGePoint3d& user, bool displacement) {
    KoGeVector3d origin, xAxis, yAxis, zAxis;
    if (!userFrame(origin, xAxis, yAxis, zAxis))
        return false;
    KoGeVector3d v(world.x, world.y, world.z);
    // A displacement has no position, so the origin is left out. For a point with origin (10,0,0),
    // X axis (0,1,0) and Y axis (-1,0,0), world (10,5,0) becomes (0,5,0) and then user (5,0,0).
    if (!displacement)
        v = v - origin;
    user = KoGePoint3d(v.dotProduct(xAxis.normal()), v.dotProduct(yAxis.normal()),
                       v.dotProduct(zAxis.normal()));
    return true;
}

bool kodbUcs2Wcs(const KoGePoint3d& user, KoGePoint3d& world, bool displacement) {
    KoGeVector3d origin, xAxis, yAxis, zAxis;
    if (!userFrame(origin, xAxis, yAxis, zAxis))
        return false;
    // Undoes kodbWcs2Ucs as long as the axes are perpendicular: user (5,0,0) in that frame gives
    // (0,5,0), plus the origin (10,5,0).
    KoGeVector3d v = xAxis.normal() * user.x + yAxis.normal() * user.y + zAxis.normal() * user.z;
    if (!displacement)
        v = v + origin;
    world = KoGePoint3d(v.x, v.y, v.z);
    return true;
}
