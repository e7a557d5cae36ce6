#pragma once
// The module's resource library as the host would load it for the module:
// a file of the test's own with the given numbered strings, read as the
// numbered table ("[id]"), attached to the module's application object while
// the object lives.

#include <filesystem>
#include <initializer_list>
#include <vector>

namespace kotest {

class ModuleResources {
public:
    explicit ModuleResources(const std::vector<unsigned>& stringIds);
    ~ModuleResources();
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

    bool attached() const { return mAttached; }

private:
    std::filesystem::path mFolder;
    bool mAttached = false;
};

} // namespace kotest
