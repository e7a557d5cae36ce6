/*
 * Grows one box over the solids of the given bodies and hands out its two corners. The library
 * calls run under a guard that turns their failure into a status, and a failed computation gives
 * the same false as bodies without solids.
 */
#include "geomentobj/KoModelExtents.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoOcctGuard.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

bool KoModelExtents::of(const std::vector<KoModelBody>& bodies, KoGePoint3d& minimum,
                        KoGePoint3d& maximum) {
    Bnd_Box box;
    std::string message;
    const KoKernel::Status status =
        koOcctGuarded(KoKernel::Status::kComputationFailed, message, [&] {
            for (const KoModelBody& body : bodies)
                if (body.shape)
                    BRepBndLib::AddOptimal(body.shape->solid, box, false, false);
            return KoKernel::Status::kOk;
        });
    // An untouched box is void and has no corners to get, so this test must precede Get.
    if (status != KoKernel::Status::kOk || box.IsVoid())
        return false;
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    minimum = {x0, y0, z0};
    maximum = {x1, y1, z1};
    return true;
}
