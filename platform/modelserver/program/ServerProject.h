#pragma once
// The server's projects: a folder of project files, one of them active.

#include <string>
#include <vector>

struct ServerProject {
    std::wstring folder; // ends with a separator
    std::vector<std::wstring> names{L"Default", L"Sample"};
    std::wstring active = L"Default";

    std::wstring fullName(const std::wstring& name) const { return folder + name + L".kproj"; }
    bool knows(const std::wstring& name) const;
};
