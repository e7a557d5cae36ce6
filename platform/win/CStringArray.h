#pragma once
// The class library's string list, as far as the module fills one.

#include "win/CString.h"

#include <vector>

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(mItems.size()); }
    const CString& GetAt(int index) const { return mItems.at(static_cast<std::size_t>(index)); }
    int Add(const CString& text) {
        mItems.push_back(text);
        return GetSize() - 1;
    }

private:
    std::vector<CString> mItems;
};
