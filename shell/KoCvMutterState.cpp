#include "shell/KoCvMutterState.h"

KoCvMutterState::KoCvMutterState() {}

KoCvMutterState::~KoCvMutterState() {}
