#pragma once
// The model server's class id. Its interface ids are the kIid members of
// IKoBkServerApplication and IKoBkDrawingManager.

#include "win/Com.h"

extern const CLSID CLSID_KoBkServerApplication;
