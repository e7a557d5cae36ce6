#pragma once
// Plain coordinate values of the database's geometric fields.

#include <array>

using KoDbXY = std::array<double, 2>;
using KoDbXYZ = std::array<double, 3>;
