/*
 * Writes a set of bodies as one file each plus a manifest listing them, reusing files whose body
 * has not changed. mWritten records which file shows each body at which revision; write() compares
 * against it, builds its successor in a local map and installs that only after the new manifest is
 * in place. Until then the record keeps describing the last finished dump.
 */
#include "velmirobj/KoDbViewRepBodyDump.h"

#include "geomentobj/KoModelFileWriter.h"
#include "velmirobj/testing.h"
#include "win/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

// Writes the whole file, replacing what the name held; a link planted under
// the name is not followed. The file is the user's alone.
bool writeFile(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    // write may take fewer bytes than offered: of 10000 bytes with 4096 taken, 5904 go round
    // again. A result of 0 counts as failure, which keeps the loop from spinning.
    while (ok && !bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // close comes first so the descriptor is released even after a failed write, and its own error
    // counts because some write errors only surface there.
    return ::close(fd) == 0 && ok;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

} // namespace

KoDbViewRepBodyDump::KoDbViewRepBodyDump(std::string folder, std::string name)
    : mFolder(std::move(folder)), mName(std::move(name)) {
    if (!mFolder.empty())
        mManifest = mFolder + mName + ".kmodel";
}

bool KoDbViewRepBodyDump::makePrivate(const std::string& folder) {
    // For /a/b/ the helper is asked about /a/b and must answer /a/b/, so a differing or empty
    // answer fails. The length test rules out a lone slash.
    return folder.size() > 1 && folder.back() == '/' &&
           win::privateFolder(folder.substr(0, folder.size() - 1)) == folder;
}

std::map<std::uint64_t, std::uint64_t> KoDbViewRepBodyDump::writtenRevisions() const {
    std::map<std::uint64_t, std::uint64_t> revisions;
    for (const auto& [id, written] : mWritten)
        revisions.emplace(id, written.revision);
    return revisions;
}

Vorn::ErrorStatus KoDbViewRepBodyDump::write(const std::vector<Body>& bodies, bool all,
                                             const std::set<std::uint64_t>& rewrite,
                                             std::uint32_t version) {
    if (kotest::bodyDumpFails() || mManifest.empty() || !makePrivate(mFolder))
        return Vorn::eGeneralFailure;
    std::map<std::uint64_t, Written> next;
    std::vector<std::string> made;
    const auto undo = [&](Vorn::ErrorStatus status) {
        for (const std::string& file : made)
            removeFile(mFolder + file);
        return status;
    };
    KoModelFile manifest;
    manifest.kind = KoModelFileKind::kAssembly;
    manifest.bodyVersion = version;
    // Counted on a copy, so a failed dump uses up no numbers.
    std::uint64_t nextFile = mNextFile;
    for (const Body& body : bodies) {
        if (!body.body || !body.text || next.contains(body.id))
            return undo(Vorn::eRefused);
        const auto last = mWritten.find(body.id);
        Written written;
        // Body 7 last written at revision 3 keeps its file at revision 3 and gets a new one at 4,
        // or at 2, as only equality counts.
        if (!all && !rewrite.contains(body.id) && last != mWritten.end() &&
            last->second.revision == body.revision) {
            written = last->second;
        } else {
            char file[96];
            std::snprintf(file, sizeof file, "%s-%llx-%llu.brep", mName.c_str(),
                          static_cast<unsigned long long>(body.id),
                          static_cast<unsigned long long>(nextFile++));
            written = {file, body.revision};
            if (!writeFile(mFolder + written.file, *body.text))
                return undo(Vorn::eGeneralFailure);
            made.push_back(written.file);
        }
        KoModelBody listed = *body.body;
        listed.id = body.id;
        listed.geometryFile = std::filesystem::path(mFolder + written.file).lexically_normal();
        listed.geometrySolid = 0;
        manifest.bodies.push_back(std::move(listed));
        next.emplace(body.id, std::move(written));
    }
    // The writer reads every file back: a manifest is handed out only when
    // it reads as the bodies given.
    std::string text;
    if (!KoModelFileWriter::toText(manifest, text, mFolder).ok())
        return undo(Vorn::eRefused);
    // Staged in the same folder because rename replaces a name in one step only within one file
    // system.
    const std::string staged = mManifest + ".new";
    if (!writeFile(staged, text) || std::rename(staged.c_str(), mManifest.c_str()) != 0) {
        removeFile(staged);
        return undo(Vorn::eGeneralFailure);
    }
    // File names are compared as well as ids: a body listed again with a new file still leaves its
    // old one to remove.
    for (const auto& [id, written] : mWritten) {
        const auto kept = next.find(id);
        if (kept == next.end() || kept->second.file != written.file)
            removeFile(mFolder + written.file);
    }
    mWritten = std::move(next);
    mNextFile = nextFile;
    return Vorn::eOk;
}

namespace {
// While set, write() fails before it touches the folder.
std::atomic<bool> gDumpFails{false};
} // namespace

void kotest::setBodyDumpFails(bool fails) {
    gDumpFails = fails;
}

bool kotest::bodyDumpFails() {
    return gDumpFails;
}
