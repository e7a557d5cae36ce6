#pragma once
// The module's "KOCORVANEUI" service object, registered at start-up and
// deleted at unload.

#include "shell/KoCorvaneUIService.h"

class KoCorvaneUIServiceImpl : public KoCorvaneUIService {};
