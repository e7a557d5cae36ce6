#pragma once
// The service interface registered as "KOCORVANEUI" for other modules. Its
// operations come with the service's own work.

#include "kocore/KoRxService.h"

class KoCorvaneUIService : public KoRxService {};
