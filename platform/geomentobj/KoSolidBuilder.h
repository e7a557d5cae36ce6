#pragma once
// Builds the closed solid of a body stated inline (KoModelBody's description)
// and gives it to the body. The faces must close: every edge bounds exactly
// two faces, which run it in opposite directions, every face is planar through
// its loops (arcs in its plane), the outer loop of a face runs
// counter-clockwise about its outward normal (inner loops are turned to
// match), and the normals point out of the body.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"

#include <string>

class KoSolidBuilder {
public:
    // kOpenBody when the faces do not close, kMalformedModel when they cannot
    // bound a solid (a face off its plane, normals pointing in); the message
    // says why. The body is left alone on failure.
    static KoKernel::Status build(KoModelBody& body, std::string& message);
};
