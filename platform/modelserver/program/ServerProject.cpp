/*
 * Finds a project name by exact comparison, so case matters.
 */
#include "ServerProject.h"

#include <algorithm>

bool ServerProject::knows(const std::wstring& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}
