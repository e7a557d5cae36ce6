#pragma once
// Named kernel objects of one kohost run (and of the model server it starts,
// which inherits the namespace) kept apart from those of other runs side by
// side; removed at the end of the scope.

#include "win/Sync.h"

#include <string>

#include <unistd.h>

namespace kohost {

class PrivateObjectNamespace {
public:
    PrivateObjectNamespace() { kotest::setObjectNamespace("kohost-" + std::to_string(::getpid())); }
    ~PrivateObjectNamespace() { kotest::removeObjectNamespace(); }
    PrivateObjectNamespace(const PrivateObjectNamespace&) = delete;
    PrivateObjectNamespace& operator=(const PrivateObjectNamespace&) = delete;
};

} // namespace kohost
