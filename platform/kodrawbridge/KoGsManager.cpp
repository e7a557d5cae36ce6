/*
 * Shares graphics kernels by reference count. The capability list is the map key: the first
 * acquire for a list builds the kernel, later ones return the same pointer, and the release that
 * brings the count to 0 destroys it.
 */
#include "kodrawbridge/KoGsManager.h"

#include <algorithm>

#include "kodrawbridge/testing.h"

namespace {
KoGsManager theManager;
bool managerAvailable = true;
} // namespace

KoGsManager* KoGsManager::current() {
    return managerAvailable ? &theManager : nullptr;
}

KoGsGraphicsKernel* KoGsManager::acquireGraphicsKernel(const KoGsKernelDescriptor& descriptor) {
    if (descriptor.capabilities.empty())
        return nullptr;
    // The key is the list as given, order included, so {1, 2} and {2, 1} get separate kernels.
    Held& held = mKernels[descriptor.capabilities];
    if (!held.kernel)
        held.kernel = std::make_unique<KoGsGraphicsKernel>(descriptor);
    ++held.references;
    ++mAcquires;
    return held.kernel.get();
}

void KoGsManager::releaseGraphicsKernel(KoGsGraphicsKernel* kernel) {
    auto found = std::find_if(mKernels.begin(), mKernels.end(), [&](const auto& entry) {
        return entry.second.kernel.get() == kernel;
    });
    if (!kernel || found == mKernels.end())
        return;
    ++mReleases;
    // After two acquires the first release leaves 1 and the kernel stays; the second erases the
    // entry and the kernel with it.
    if (--found->second.references == 0)
        mKernels.erase(found);
}

void KoGsManager::reset() {
    // Destroys kernels whatever their count, so pointers acquired earlier must not be used
    // afterwards.
    mKernels.clear();
    mAcquires = 0;
    mReleases = 0;
}

namespace kotest {
void setGsManagerAvailable(bool available) {
    managerAvailable = available;
}

void resetKodrawbridge() {
    theManager.reset();
    managerAvailable = true;
}
} // namespace kotest
