#pragma once
// The host's resource loader. A resource library here is a text data file of
// ours (UTF-8), not a binary image. Its format, one entry per line:
//
//   # a comment (also blank lines)
//   string <id> <text>          a numbered string; keyword lists are
//                               "local words _ global words"
//   menu <id> <name>            a menu, followed by its items:
//   item <command id> <text>    one item of the menu above
//   cursor <id> <name>          a cursor
//
// Texts run to the end of the line; "\n", "\t" and "\\" are escapes. A
// malformed line makes the whole file fail to load.
//
// loadDll finds a relative name in the resource folder set for tests, else in
// the folders of the libraries loaded through LoadLibraryW (newest first), else
// in the folder of the running program.

#include "kout/KoString.h"
#include "win/WinTypes.h"

#include <string>
#include <vector>

struct KoUtMenuItem {
    UINT commandId = 0;
    std::wstring text;
};

struct KoUtMenuResource {
    UINT id = 0;
    std::wstring name;
    std::vector<KoUtMenuItem> items;
};

struct KoUtCursorResource {
    UINT id = 0;
    std::wstring name;
};

class KoUtResource {
public:
    // Answers the library's handle, or null (last error set) when it is missing
    // or malformed. Loading one file twice answers the same handle, counted.
    static HINSTANCE loadDll(const wchar_t* name, int flags = 0, int reserved = 0);
    // Answers false for a handle that is not loaded.
    static bool freeDll(HINSTANCE handle);

    // A missing id, or a handle that is not loaded, gives an empty string.
    static KoString loadString(HINSTANCE handle, UINT id);
    // Null when missing.
    static const KoUtMenuResource* loadMenu(HINSTANCE handle, UINT id);
    static const KoUtCursorResource* loadCursor(HINSTANCE handle, UINT id);

    // The number of the first string whose text is exactly this one, among the
    // loaded libraries in load order; 0 when none holds it.
    static UINT findStringId(const std::wstring& text);
    // The same for a text that a string with conversions printed: the first
    // string it is an instance of (kout::isInstanceOf), when no string is
    // the text itself. A format of conversions alone matches nothing.
    static UINT findFormatId(const std::wstring& text);
};
