// Typed path names: parsed, made full from the current folder, refused when
// they do not fit; and the attributes that tell whether something is there.

#include "win/FileAttributes.h"
#include "win/Utf16.h"
#include "wqhostableui/CWqUiPathname.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

// Turns the outcomes into one string that can be compared. The buffer is filled with question
// marks first, so after a failed GetFullPath its first character tells whether the buffer was made
// an empty string or left as it was.
std::wstring full(const wchar_t* typed, std::size_t size = 1024) {
    CWqUiPathname name;
    if (!name.Parse(typed))
        return L"(refused)";
    std::vector<wchar_t> buffer(size, L'?');
    if (!name.GetFullPath(buffer.data(), buffer.size()))
        return buffer[0] == L'\0' ? L"(too long)" : L"(buffer left)";
    return buffer.data();
}

TEST(Pathname, TypedNamesAreParsedAndMadeFull) {
    const std::wstring here = win::fromUtf8(std::filesystem::current_path().string());
    // Blanks outside the quotes are dropped together with the quotes; the one inside belongs to
    // the name.
    EXPECT_EQ(full(L"  \"/models/a b.kmodel\"  "), L"/models/a b.kmodel");
    EXPECT_EQ(full(L"models/../part.kmodel"), here + L"/part.kmodel");
    EXPECT_EQ(full(L"/a/./b/../c"), L"/a/c");
    for (const wchar_t* refused : {L"", L"   ", L"\"\"", L"a\"b", L"a\tb\nc"})
        EXPECT_EQ(full(refused), L"(refused)") << refused;
    // The name has 19 characters and needs a twentieth place for its zero, so 20 fits and 19 does
    // not.
    EXPECT_EQ(full(L"/models/part.kmodel", 20), L"/models/part.kmodel");
    EXPECT_EQ(full(L"/models/part.kmodel", 19), L"(too long)") << "the zero must fit too";
    CWqUiPathname unparsed;
    std::array<wchar_t, 8> buffer{};
    // Without a successful Parse there is no name to make full.
    EXPECT_FALSE(unparsed.GetFullPath(buffer.data(), buffer.size()));
}

TEST(Pathname, AttributesTellFilesFoldersAndNothing) {
    std::ofstream("present.kmodel") << "x";
    std::filesystem::create_directory("folder");
    EXPECT_EQ(GetFileAttributesW(L"present.kmodel"), FILE_ATTRIBUTE_NORMAL);
    // Masked, because a folder may carry other attribute bits as well.
    EXPECT_EQ(GetFileAttributesW(L"folder") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"absent.kmodel"), INVALID_FILE_ATTRIBUTES);
    // An empty or null name answers just like a missing file.
    EXPECT_EQ(GetFileAttributesW(L""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
}

} // namespace
