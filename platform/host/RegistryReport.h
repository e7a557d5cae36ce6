#pragma once
// Prints what the loaded modules registered with the host.

#include <ostream>

namespace kohost {
void printRegistry(std::ostream& out);
} // namespace kohost
