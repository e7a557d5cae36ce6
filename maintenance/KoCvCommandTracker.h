#pragma once
// Tracks the commands that run, per document: each push records the document
// it ran in (none in single-document mode) and the name on that document's
// command stack; each pop undoes the latest push.

#include <vector>

class KoApDocument;

class KoCvCommandTracker {
public:
    static KoCvCommandTracker& instance();

    void pushCommand(const wchar_t* name);
    // Pops the name from the document of the latest push (the current one when
    // that was none); the document's stack drops it only when it is on top.
    void popCommand(const wchar_t* name);
    // A document that goes away leaves no entry behind.
    void forgetDocument(KoApDocument* document);

private:
    KoCvCommandTracker() = default;

    std::vector<KoApDocument*> mDocuments;
};
