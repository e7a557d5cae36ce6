/*
 * Constructor and destructor are defined here because unique_ptr needs the complete
 * KoDbViewRepInfo, which the header only forward-declares.
 */
#include "requests/KoCvViewRequestContext.h"

#include "velmirobj/KoDbViewRepInfo.h"

KoCvViewRequestContext::KoCvViewRequestContext() : mInfo(std::make_unique<KoDbViewRepInfo>()) {}

KoCvViewRequestContext::~KoCvViewRequestContext() = default;
