#pragma once
// Scope that silences the command-line echo word of the host's current
// database globals and restores it. The host database does not offer its
// globals yet, so for now the scope leaves the echo as it is.

class KoCvMutterState {
public:
    KoCvMutterState();
    ~KoCvMutterState();
    KoCvMutterState(const KoCvMutterState&) = delete;
    KoCvMutterState& operator=(const KoCvMutterState&) = delete;
};
