/*
 * Keeps a view's per-body data and files it with the view rep. Changes go through the owner's
 * modify, so they share the view rep's write access and undo. write() and read() mirror each other
 * field by field; read() returns a fresh state, which the view rep installs only once everything
 * it reads has been accepted.
 */
#include "velmirobj/KoDbViewRepBodyManager.h"

#include "velmirobj/KoDbFieldIo.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepBodyManagerUtil.h"
#include "velmirobj/KoDbViewRepComputeContext.h"
#include "velmirobj/testing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Overrides are a model file of one view; anything larger is not one.
constexpr off_t kMaximumOverrideBytes = 64 << 20;

// The whole file, when it is a regular file of this user that is not too big.
bool readPrivateFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Asked of the open descriptor, so the answers hold for the very file read below even if the
    // name changes meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              info.st_size <= kMaximumOverrideBytes;
    std::vector<std::uint8_t> read(ok ? static_cast<std::size_t>(info.st_size) : 0);
    std::size_t done = 0;
    while (ok && done < read.size()) {
        const ssize_t n = ::read(fd, read.data() + done, read.size() - done);
        // The size was fixed above, so reaching the end of the file early means it shrank, and the
        // read fails. An empty file skips the loop and counts as read, giving empty overrides.
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    if (ok)
        bytes = std::move(read);
    return ok;
}
} // namespace

KoDbObjectId KoDbViewRepBodyManager::projectedHolderId(std::uint64_t bodyInstanceId) const {
    // An entry with a null holder does not end the search; a later one for the same body can still
    // match.
    for (const Holder& holder : mState.holders)
        if (holder.body == bodyInstanceId && !holder.holder.isNull())
            return KoDbObjectId(mOwner.database(), holder.holder);
    return KoDbObjectId::kNull;
}

Vorn::ErrorStatus KoDbViewRepBodyManager::loadBodyOverrides() {
    if (!mOwner.isWriteEnabled())
        return Vorn::eRefused;
    if (kotest::hasViewRepFault(kotest::ViewRepFault::loadBodyOverrides))
        return Vorn::eGeneralFailure;
    std::vector<std::uint8_t> overrides;
    if (!readPrivateFile(KoDbViewRepBodyManagerUtil::configurationPath(mOwner.objectId()).toUtf8(),
                         overrides))
        return Vorn::eOpenFailed;
    return mOwner.modify([&] { mState.overrides = std::move(overrides); });
}

Vorn::ErrorStatus
KoDbViewRepBodyManager::updateProjectedHolders(const KoDbViewRepComputeContext& context) {
    if (!mOwner.isWriteEnabled())
        return Vorn::eRefused;
    if (kotest::hasViewRepFault(kotest::ViewRepFault::updateProjectedHolders))
        return Vorn::eGeneralFailure;
    kotest::recordViewLibraryCall("updateProjectedHolders", mOwner.objectId(),
                                  {context.secondPass ? "pass 1" : "pass 0",
                                   context.rebuildProjectedBodies ? "rebuild" : "keep"});
    return Vorn::eOk;
}

Vorn::ErrorStatus
KoDbViewRepBodyManager::setCutBodies(const std::vector<KoDbViewRepCutBody>& cutBodies) {
    return mOwner.modify([&] { mState.cutBodies = cutBodies; });
}

void KoDbViewRepBodyManager::write(KoDbFieldWriter& io) const {
    // Counts come before their items so that read() knows where a list ends: one holder and no cut
    // bodies file as 1, body, holder, overrides, 0.
    io(static_cast<std::uint32_t>(mState.holders.size()));
    for (const Holder& holder : mState.holders) {
        io(holder.body);
        io(holder.holder);
    }
    io(mState.overrides);
    io(static_cast<std::uint32_t>(mState.cutBodies.size()));
    for (const KoDbViewRepCutBody& body : mState.cutBodies) {
        io(body.bodyInstanceId);
        io(body.path);
    }
}

KoDbViewRepBodyManager::State KoDbViewRepBodyManager::read(KoDbFieldReader& io) const {
    State state;
    std::uint32_t count = 0;
    io(count);
    // Testing the reader on each turn stops a damaged count, say 4000000000, at the first failed
    // read. The item being read then is still added, but the caller drops the whole state.
    for (std::uint32_t i = 0; i < count && io.ok(); ++i) {
        Holder holder;
        io(holder.body);
        io(holder.holder);
        state.holders.push_back(holder);
    }
    io(state.overrides);
    io(count);
    for (std::uint32_t i = 0; i < count && io.ok(); ++i) {
        KoDbViewRepCutBody body;
        io(body.bodyInstanceId);
        io(body.path);
        state.cutBodies.push_back(std::move(body));
    }
    return state;
}
