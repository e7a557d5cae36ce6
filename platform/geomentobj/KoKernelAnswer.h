#pragma once
// How the kernel's computing calls answer: the status, and the reason given
// to a caller that asked for it. Only the kernel's own sources include this
// header.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"

#include <string>
#include <vector>

class KoKernelAnswer {
public:
    explicit KoKernelAnswer(std::string* message) : mMessage(message) {}

    // The reason, for the guard of library calls to fill in.
    std::string& why() { return mWhy; }

    KoKernel::Status operator()(KoKernel::Status status) const {
        if (mMessage)
            *mMessage = mWhy;
        return status;
    }
    KoKernel::Status operator()(KoKernel::Status status, std::string why) {
        mWhy = std::move(why);
        return (*this)(status);
    }

    // kUnsupported, and why, for the first body without a solid; kOk when
    // every body has one.
    KoKernel::Status bodiesBuilt(const std::vector<KoModelBody>& bodies) {
        for (const KoModelBody& body : bodies)
            if (!body.shape)
                return (*this)(KoKernel::Status::kUnsupported,
                               "body " + std::to_string(body.id) + " has no solid");
        return KoKernel::Status::kOk;
    }

private:
    std::string* mMessage;
    std::string mWhy;
};
