#pragma once
// One body dump of a model-space view manager (its model space, or its
// active Merrow design): a body file per body (KoBodyFile.h) and a manifest,
// a model file of ours that names every file with its body's id, lists the
// attributes of the bodies' faces and states the body files' version. All
// of it lies in a folder only the user can enter.
//
// A dump is whole or not at all: new files get names no earlier file had,
// the manifest is replaced in one step once they are all written, and only
// then are the files it no longer names removed. A dump that fails leaves
// the last one's files and manifest as they were.

#include "geomentobj/KoModelBody.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class KoDbViewRepBodyDump {
public:
    struct Body {
        // The body's id in the manifest.
        std::uint64_t id = 0;
        // The revision of what the file shows: a body whose revision is the
        // one last written keeps its file.
        std::uint64_t revision = 0;
        // The body as its file reads back, and the file.
        const KoModelBody* body = nullptr;
        const std::string* text = nullptr;
    };

    // The folder ends in '/'; the manifest is <folder><name>.kmodel and the
    // body files <name>-<id>-<n>.brep.
    KoDbViewRepBodyDump(std::string folder, std::string name);
    KoDbViewRepBodyDump(const KoDbViewRepBodyDump&) = delete;
    KoDbViewRepBodyDump& operator=(const KoDbViewRepBodyDump&) = delete;

    // Empty when the user has no private folder.
    const std::string& manifestPath() const { return mManifest; }

    // Writes the manifest of the bodies, in their order, each with its file:
    // a new file for every body when 'all' is set, else for a body written
    // by no earlier dump, of another revision, or named in 'rewrite'. The
    // version goes into the manifest (0 states none). eGeneralFailure, with
    // the last dump as it was, when the folder, a file or the manifest
    // cannot be written; eRefused for bodies the kernel cannot list (a body
    // id twice).
    Vorn::ErrorStatus write(const std::vector<Body>& bodies, bool all,
                            const std::set<std::uint64_t>& rewrite, std::uint32_t version);

    // The folder (ending in '/') is one only this user can enter; made when
    // missing, refused when what is there is anything else.
    static bool makePrivate(const std::string& folder);

    // The bodies of the last dump, by id, with the revision their file shows.
    std::map<std::uint64_t, std::uint64_t> writtenRevisions() const;

private:
    struct Written {
        std::string file; // the name in the folder
        std::uint64_t revision = 0;
    };

    std::string mFolder;
    std::string mName;
    std::string mManifest;
    std::map<std::uint64_t, Written> mWritten;
    std::uint64_t mNextFile = 1;
};
