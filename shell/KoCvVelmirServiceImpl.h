#pragma once
// The module's "KOVELMIRSERVICE" service object, registered at start-up and
// deleted at unload.

#include "shell/KoVelmirService.h"

class KoCvVelmirServiceImpl : public KoVelmirService {};
