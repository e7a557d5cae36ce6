// The graphics host the object library renders view images with: the host's
// graphics manager and the kernels it hands out.

#include "kocore/KoGsFunctions.h"
#include "kodrawbridge/KoGsManager.h"
#include "server/KoCvBrkAppMgr.h"
#include "velmirobj/KoCvImageUtil.h"

namespace {
// The capability the library's image rendering needs of a kernel.
constexpr std::uint64_t kImageRenderingCapability = 0x1EBB363D22550AAAull;

class GsHost final : public KoCvImageUtil::GsHost {
public:
    KoGsManager* gsManager() override { return kogsGetGsManager(nullptr); }

    KoGsGraphicsKernel* acquireGraphicsKernel() override {
        KoGsManager* manager = gsManager();
        return manager ? manager->acquireGraphicsKernel({{kImageRenderingCapability}}) : nullptr;
    }

    void releaseGraphicsKernel(KoGsGraphicsKernel* kernel) override {
        if (KoGsManager* manager = gsManager())
            manager->releaseGraphicsKernel(kernel);
    }
};

GsHost graphicsHost;
} // namespace

void KoCvBrkAppMgr::configGsManager() {
    KoCvImageUtil::GsHost::set(&graphicsHost);
}
