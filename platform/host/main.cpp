// kohost: the stand-in host program. See kohost --help.

#include "host/HostScript.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    kohost::HostOptions options;
    // The default module lies beside the program; --module replaces it.
    options.modulePath =
        (std::filesystem::path(win::toUtf8(win::programFolder())) / "KoVelmir.zmx").string();
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kohost::usage();
            // Arguments are handled in order, so a bad one before --help still ends in the error
            // below.
            return 0;
        }
        if (arg == "--cloud") {
            options.cloud = true;
        } else if (arg == "--module" && i + 1 < argc) {
            // Takes the next argument as the value. Without one, the option falls through to the
            // error branch, since it starts with a dash.
            options.modulePath = argv[++i];
        } else if (arg == "--interop" && i + 1 < argc) {
            options.interopFolder = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && scriptPath.empty()) {
            scriptPath = arg;
        } else {
            std::cerr << "kohost: unexpected argument \"" << arg << "\"\n" << kohost::usage();
            return 1;
        }
    }
    if (scriptPath.empty()) {
        return kohost::runScript(std::cin, options, std::cout);
    }
    // For "a/b.txt" this is "a"; for a bare "b.txt" it is empty, which stands for the current
    // folder, as for a script from standard input.
    options.scriptFolder = std::filesystem::path(scriptPath).parent_path().string();
    std::ifstream script(scriptPath);
    if (!script) {
        std::cerr << "kohost: cannot read " << scriptPath << "\n";
        return 1;
    }
    return kohost::runScript(script, options, std::cout);
}
