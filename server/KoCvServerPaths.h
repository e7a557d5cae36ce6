#pragma once
// Where the model server is installed, and the files the client uses there.
// The install folder gets a separator when it lacks one, so a folder given as
// "/opt/brisken" still leads to "/opt/brisken/Bin/".

#include "kout/KoString.h"

class KoCvServerPaths {
public:
    // The modelling product's interoperability folder; empty when there is none.
    static KoString installFolder();
    static KoString withSeparator(const KoString& folder);
    // install folder + "Bin" + separator: the server's working folder.
    static KoString serverFolder(const KoString& installFolder);
    static KoString serverExecutable(const KoString& installFolder);
    // The drawing-view server's manifest in the server folder; empty without
    // an install folder.
    static KoString drawingViewServerManifest();
    static KoString marshalingManifest(const KoString& folder);
};
