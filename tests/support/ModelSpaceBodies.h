#pragma once
// Solids, surfaces and regions in a drawing's model space for tests: boxes
// stated inline, and the example bracket from its STEP file.

#include "geomentobj/KoDb3dSolid.h"
#include "geomentobj/KoModelBody.h"
#include "kodb/KoCmColor.h"
#include "kodb/KoDbObjectId.h"

class KoDbDatabase;

namespace testbodies {

// A box from (x0, y0, z0) to (x1, y1, z1). Its faces, as the body's own file
// numbers them, are those KoBodyFile gives; faceFacing finds one.
KoModelBody box(double x0, double y0, double z0, double x1, double y1, double z1);
// The example bracket's solid.
KoModelBody bracket();
// The position of the body's planar face whose outward normal is the one
// given; -1 when it has none.
int faceFacing(const KoModelBody& body, const KoGeVector3d& normal);

// A new entity of the class in the database's model space, with the body
// and the colour; a null id (with a test failure) when it cannot be made.
template <class T = KoDb3dSolid>
KoDbObjectId add(KoDbDatabase* database, const KoModelBody& body,
                 const KoCmColor& color = KoCmColor::byAci(7));
// The entity's body as it keeps it (renumbered); none when it does not open.
KoModelBody bodyOf(const KoDbObjectId& entityId);
// The face's own colour; the status of the open or the change.
Vorn::ErrorStatus setFaceColor(const KoDbObjectId& entityId, int position,
                               const KoCmColor& color);
Vorn::ErrorStatus setColor(const KoDbObjectId& entityId, const KoCmColor& color);
// The values of the face's attribute of the name; none when the entity
// does not open.
std::vector<std::int32_t> attribute(const KoDbObjectId& entityId, int position,
                                    const wchar_t* name);
// Puts the attribute (name and values) on the face, replacing one of that name.
Vorn::ErrorStatus setAttribute(const KoDbObjectId& entityId, int position, const wchar_t* name,
                               std::vector<std::int32_t> values);
Vorn::ErrorStatus removeAttribute(const KoDbObjectId& entityId, int position,
                                  const wchar_t* name);

} // namespace testbodies
