#pragma once
// The host's graphics manager: hands out graphics kernels by the capabilities
// a caller asks for. One kernel serves every caller that asks for the same
// capabilities; it lives while it has been acquired more often than released.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct KoGsKernelDescriptor {
    std::vector<std::uint64_t> capabilities;
};

class KoGsGraphicsKernel {
public:
    explicit KoGsGraphicsKernel(KoGsKernelDescriptor descriptor)
        : mDescriptor(std::move(descriptor)) {}
    const KoGsKernelDescriptor& descriptor() const { return mDescriptor; }

private:
    KoGsKernelDescriptor mDescriptor;
};

class KoGsManager {
public:
    // The process's graphics manager; null while the host has none.
    static KoGsManager* current();

    // Null for a descriptor that lists no capability.
    KoGsGraphicsKernel* acquireGraphicsKernel(const KoGsKernelDescriptor& descriptor);
    // A kernel this manager did not hand out (or already let go) is ignored.
    void releaseGraphicsKernel(KoGsGraphicsKernel* kernel);

    int acquireCount() const { return mAcquires; }
    int releaseCount() const { return mReleases; }
    std::size_t liveKernelCount() const { return mKernels.size(); }
    void reset();

private:
    struct Held {
        std::unique_ptr<KoGsGraphicsKernel> kernel;
        int references = 0;
    };
    std::map<std::vector<std::uint64_t>, Held> mKernels;
    int mAcquires = 0;
    int mReleases = 0;
};
