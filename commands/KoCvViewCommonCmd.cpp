#include "commands/KoCvViewCommonCmd.h"

#include "kocore/KoApDocManager.h"

KoCvViewCommonCmd::KoCvViewCommonCmd()
    : mDocument(koDocManagerPtr() ? koDocManagerPtr()->curDocument() : nullptr) {}

KoCvViewCommonCmd::~KoCvViewCommonCmd() = default;
