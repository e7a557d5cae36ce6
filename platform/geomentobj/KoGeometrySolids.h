#pragma once
// The solids of a shape read from a file or text as bodies: each must close,
// and becomes a body numbered from a first id in the shape's order, its
// edges and faces numbered 1, 2, ... in the solid's order. Only the kernel's
// own sources include this header: it brings OpenCascade.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// kOpenBody, with the message, for a solid that does not close;
// kMalformedModel when the shape holds no solid. Bodies go to the end of
// 'bodies' only when every solid closes. May throw the library's exceptions:
// callers run it under koOcctGuarded.
KoKernel::Status koSolidBodies(const TopoDS_Shape& shape, std::uint64_t firstId,
                               const std::filesystem::path& source,
                               std::vector<KoModelBody>& bodies, std::string& message);
