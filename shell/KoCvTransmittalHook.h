#pragma once
// The hook that adds a drawing's model files to the host's transmittal
// packages. Registration with the host's transmittal service comes with the
// transmittal work; until then both operations do nothing.

class KoCvTransmittalHook {
public:
    static KoCvTransmittalHook& instance();

    void registerTransmittalHandler();
    void removeTransmittalHandler();
};
