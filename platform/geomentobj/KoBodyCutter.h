#pragma once
// Cuts bodies by a plane, as a section view does: what lies on the kept side
// stays, and the faces the plane leaves on each cut body are its section
// faces. A cut body keeps its id. Its edges keep the ids of the model edges
// they came from (the pieces of a cut edge all keep it), and the new ones
// (the boundaries of the section faces) are numbered on from the body's
// largest. Its faces come in the body's order, each where the face it came
// from was and with that face's attributes, the section faces last; they are
// numbered by that position, as every body's faces are.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"

#include <memory>
#include <string>
#include <vector>

struct KoSectionFace {
    std::uint64_t bodyId = 0;
    // The face's number in the cut body (its position in the faces + 1).
    std::int32_t faceNumber = 0;
    double area = 0.0;
    // Out of the cut body: towards the side that was cut away.
    KoGeVector3d normal;
    // The boundary in model space, outer loop first, each loop's edges in order.
    std::vector<std::vector<std::unique_ptr<KoGeCurve3d>>> loops;
};

struct KoCutResult {
    // The bodies that keep something, in body order; a body the plane cuts
    // into pieces is one body of several solids.
    std::vector<KoModelBody> bodies;
    std::vector<KoSectionFace> sections;
};

class KoBodyCutter {
public:
    // Cuts by the plane through 'origin' whose normal points to the side kept.
    // kInvalidView for a normal without a direction or a point that is not
    // finite, kUnsupported for a body without a solid, kComputationFailed
    // when a cut fails (the message says why); 'result' is left alone then.
    static KoKernel::Status cutByPlane(const std::vector<KoModelBody>& bodies,
                                       const KoGePoint3d& origin, const KoGeVector3d& keptSide,
                                       KoCutResult& result, std::string* message = nullptr);
};
