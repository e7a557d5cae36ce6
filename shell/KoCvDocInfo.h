#pragma once
// The module's state for one host document. One state per open document in
// multi-document mode; in single-document mode ("SDI" not 0) one static
// instance serves whatever document it is asked for. So far it holds the
// command stack; the other per-document state comes with its own work.

#include <map>
#include <memory>
#include <string>
#include <vector>

class KoApDocument;
class KoCvCommandTracker;

class KoCvDocInfo {
public:
    KoCvDocInfo() = default;
    virtual ~KoCvDocInfo() = default;

    // Null for null. In single-document mode the single instance, pointed at
    // the document; otherwise the document's state, created when missing.
    static KoCvDocInfo* getDocInfo(KoApDocument* document);
    // "SDI" readable and not 0.
    static bool isInSDImode();
    static bool isUpdateOnIdle() { return mIsUpdateOnIdle; }

    // Start-up: prepares the state of every open document. The preparation
    // (marking unresolved views of server-backed drawings) comes with the
    // document-state work; until then it does nothing.
    static void onLoadModule();
    // The idle handler of desktop mode: the view-state glyph rescan comes with
    // the glyph work; until then it does nothing.
    static void onIdleUpdateViewGlyphs();

    KoApDocument* document() const { return mDocument; }
    // The top command's name, or null for an empty stack.
    const wchar_t* currentCommand() const;

    static std::map<KoApDocument*, std::unique_ptr<KoCvDocInfo>> msDocInfoMap;
    static KoCvDocInfo msSDImodeDocInfo;
    // The negation of the document mode, taken once at load.
    static bool mIsUpdateOnIdle;

private:
    friend class KoCvCommandTracker;

    void pushCommand(const wchar_t* name);
    // Removes the top entry only when its name equals the given one exactly.
    void popCommand(const wchar_t* name);

    KoApDocument* mDocument = nullptr;
    std::vector<std::wstring> mCommandStack;
};
