#pragma once
// The modelling product's interoperability folder for one kohost run. Given
// a folder, it is used as it stands. Otherwise, when the model server program
// lies beside kohost, a private folder (made fresh, with a name no one can
// guess, in the user's temporary folder) is laid out as the module expects it
// (Bin/ with the server and its manifests) and removed again at the end; else
// the product counts as not installed.

#include <filesystem>
#include <string>

namespace kohost {

class ServerInstall {
public:
    // An empty folder asks for the private layout.
    explicit ServerInstall(const std::string& folder);
    ~ServerInstall();
    ServerInstall(const ServerInstall&) = delete;
    ServerInstall& operator=(const ServerInstall&) = delete;

    // Empty when the product counts as not installed.
    const std::filesystem::path& folder() const { return mFolder; }
    // Whether the folder holds the model server program.
    bool hasServerProgram() const;

private:
    std::filesystem::path mFolder;
    bool mOwned = false;
};

} // namespace kohost
