/*
 * Builds the server's file paths by joining strings, without checking that a file exists. Folders
 * pass through withSeparator first, so a name can be appended directly.
 */
#include "server/KoCvServerPaths.h"

#include "shell/KoCorvaneUtil.h"

namespace {
// This platform's file-name separator.
constexpr wchar_t kSeparator = L'/';
} // namespace

KoString KoCvServerPaths::installFolder() {
    return KoCorvaneUtil::getBriskenServerInstallPath();
}

KoString KoCvServerPaths::withSeparator(const KoString& folder) {
    const std::wstring& text = folder.str();
    // An empty folder stays empty, as a lone separator would name the root. Either slash counts as
    // an ending: "a\" is kept, "a" becomes "a/".
    if (text.empty() || text.back() == L'/' || text.back() == L'\\')
        return folder;
    return KoString(text + kSeparator);
}

KoString KoCvServerPaths::serverFolder(const KoString& installFolder) {
    return withSeparator(installFolder) + KoString(std::wstring(L"Bin") + kSeparator);
}

KoString KoCvServerPaths::serverExecutable(const KoString& installFolder) {
    return serverFolder(installFolder) + KoString(L"KoBkServerHost");
}

KoString KoCvServerPaths::drawingViewServerManifest() {
    const KoString install = installFolder();
    // Tested here because serverFolder would turn an empty folder into the relative "Bin/".
    return install.isEmpty() ? KoString()
                             : serverFolder(install) + KoString(L"DlKoViewServer.dll.manifest");
}

KoString KoCvServerPaths::marshalingManifest(const KoString& folder) {
    return withSeparator(folder) + KoString(L"BriskenServerMarshaling.manifest");
}
