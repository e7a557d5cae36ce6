#pragma once
// The view-rep utilities as the shell reaches them (IKoCvViewRepUtil): each
// operation is KoCvViewRepUtil's of the same name.

#include "shell/IKoCvViewRepUtil.h"

class KoCvViewRepUtilImpl final : public IKoCvViewRepUtil {
public:
    bool isViewRepDirty(const KoDbObjectId& viewRepId) override;
    bool isViewRepUnresolved(const KoDbObjectId& viewRepId) override;
    Vorn::ErrorStatus updateAllViews(KoDbDatabase* database) override;
};
