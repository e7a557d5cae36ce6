#pragma once
// The stand-in host's script: one action per line.

#include <istream>
#include <ostream>
#include <string>

namespace kohost {

struct HostOptions {
    std::string modulePath;
    bool cloud = false;
    // The modelling product's interoperability folder; empty: a private one
    // with the model server beside kohost.
    std::string interopFolder;
    // The script file's folder, against which base-view finds a model named
    // relative to it; empty: the current folder.
    std::string scriptFolder;
};

// The text of --help: options and the script format.
const char* usage();

// Runs the script; answers the exit status: 0 when every line ran, 1 on a
// script error, 2 when the module failed to load.
int runScript(std::istream& script, const HostOptions& options, std::ostream& out);

} // namespace kohost
