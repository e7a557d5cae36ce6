#pragma once
// The module's resource library as the host would load it for the module,
// read as the numbered table ("[id]", keyword lists as they are) and
// attached to the module's application object while the object lives: a
// copy of the module's own library, or a file of the test's own with only
// the given numbered strings.

#include <filesystem>
#include <vector>

namespace kotest {

class ModuleResources {
public:
    ModuleResources();
    explicit ModuleResources(const std::vector<unsigned>& stringIds);
    ~ModuleResources();
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;

    bool attached() const { return mAttached; }

private:
    void attach();

    std::filesystem::path mFolder;
    bool mAttached = false;
};

} // namespace kotest
