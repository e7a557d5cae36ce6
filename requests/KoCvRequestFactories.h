#pragma once
// The factory of each request type.

#include "requests/KoCvRequestMgr.h"
#include "requests/KoCvRequestType.h"

KoCvRequestMgr::Factory koCvRequestFactory(KoCvRequestType type);
