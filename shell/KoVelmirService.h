#pragma once
// The service interface registered as "KOVELMIRSERVICE" for other modules. Its
// operations come with the service's own work.

#include "kocore/KoRxService.h"

class KoVelmirService : public KoRxService {};
