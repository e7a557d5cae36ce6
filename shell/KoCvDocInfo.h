#pragma once
// The module's state for one host document: the stack of running commands
// (each with the requests its host events queued), the view editor of the
// view command that runs, the seven session variables, the document view
// data shared with the host's user interface, the view-state glyphs, the
// current subentity selector and the document locks of modeless operations.
//
// One state per open document in multi-document mode; in single-document
// mode ("SDI" not 0) one static instance serves whatever document it is
// asked for. Copying copies the fields as they are: the request contexts,
// glyphs and locks are plain pointers, deleted only by onDestroy, popCommand
// and the glyph operations, never by the destructor; the module copies only
// from a state it then discards, so their ownership passes to the copy.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "shell/KoCvDocViewData.h"
#include "shell/KoCvSessionDocIntVar.h"
#include "shell/KoCvViewGlyph.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IKoCvViewSubentSelector;
class KoApDocument;
class KoAxDocLock;
class KoCvCommandTracker;
class KoCvEventsRequestContext;
class KoCvViewEditor;
class KoDbFullSubentPath;

class KoCvDocInfo {
public:
    struct CommandEntry {
        // As pushed, its case kept.
        std::wstring name;
        // Owned; null until asked for.
        KoCvEventsRequestContext* requestContext = nullptr;
    };
    using GlyphMap = std::map<KoDbObjectId, KoCvViewGlyph*>;

    KoCvDocInfo();
    explicit KoCvDocInfo(KoApDocument* document);
    KoCvDocInfo(const KoCvDocInfo&) = default;
    KoCvDocInfo& operator=(const KoCvDocInfo&) = default;
    virtual ~KoCvDocInfo() = default;

    // Null for null. In single-document mode the single instance, pointed at
    // the document; otherwise the document's state, created when missing.
    static KoCvDocInfo* getDocInfo(KoApDocument* document);
    // "SDI" readable and not 0.
    static bool isInSDImode();
    static bool isUpdateOnIdle() { return mIsUpdateOnIdle; }

    // The host's document events and start-up.
    static void onLoadModule();
    // A drawing tied to a server drawing gets its unresolved views marked.
    static void onDocumentCreated(KoApDocument* document);
    // Deletes the document's requests and glyphs, and (multi-document mode)
    // its state.
    static void onDocumentToBeDestroyed(KoApDocument* document);
    // Writes the document's session variables to the host and tells its view
    // editor.
    static void onDocumentActivated(KoApDocument* document);
    // Moves the state between the map and the single-document instance after
    // "SDI" changed.
    static void onSDImodeChanged();

    // Rescans the active layout of the current document: 507 without an
    // active layout, 506 without a current document or state, else as
    // scanViewsStateOnLayout.
    static Vorn::ErrorStatus scanViewsOnCurrentLayout();

    KoApDocument* document() const { return mDocument; }

    // The top command's name, or null for an empty stack.
    const wchar_t* currentCommand() const;
    // The top command's request context, made when missing and create is
    // set; null for an empty stack, or when missing and create is clear.
    KoCvEventsRequestContext* currentReqContext(bool create);
    const std::vector<CommandEntry>& commandStack() const { return mCommandStack; }

    KoCvViewEditor* viewEditor() const { return mViewEditor; }
    void setViewEditor(KoCvViewEditor* editor) { mViewEditor = editor; }
    IKoCvViewSubentSelector* subentSelector() const { return mSubentSelector; }
    void setSubentSelector(IKoCvViewSubentSelector* selector) { mSubentSelector = selector; }
    bool constraintContextInitialized() const { return mConstraintContextInitialized; }
    // Nothing sets it back to false.
    void setConstraintContextInitialized() { mConstraintContextInitialized = true; }

    KoCvDocViewData& docViewData() { return mDocViewData; }
    const KoCvDocViewData& docViewData() const { return mDocViewData; }
    // The document view data is registered with the host callback interface.
    bool isDocViewDataRegistered() const { return mRegistered; }
    void setDocViewDataRegistered(bool registered) { mRegistered = registered; }

    // The document locks of modeless operations, the latest at the back.
    std::deque<KoAxDocLock*>& docLocks() { return mDocLocks; }

    KoCvSessionDocIntVar* viewCreationVar() { return &mVars[0]; }
    KoCvSessionDocIntVar* viewEditorVar() { return &mVars[1]; }
    KoCvSessionDocIntVar* viewSectionCreationVar() { return &mVars[2]; }
    KoCvSessionDocIntVar* viewSectionEditorVar() { return &mVars[3]; }
    KoCvSessionDocIntVar* viewDetailCreationVar() { return &mVars[4]; }
    KoCvSessionDocIntVar* viewDetailEditorVar() { return &mVars[5]; }
    KoCvSessionDocIntVar* viewSketchVar() { return &mVars[6]; }
    // The session variable of that host name (compared exactly); null for
    // another name.
    KoCvSessionDocIntVar* sessionVar(const wchar_t* name);

    // True without a selector; otherwise the path's flag bits go into the
    // selector's accumulated flags and the answer is whether they are 0.
    bool validateSelectedSubentity(const KoDbFullSubentPath& path);

    // The view-state glyphs, by view rep id.
    const GlyphMap& viewGlyphs() const { return mGlyphs; }
    // Rescans one layout's views: 3 for a null layout or one without a
    // database, 2 for a layout without block record, else the failing
    // open's or listing's status, or 0.
    Vorn::ErrorStatus scanViewsStateOnLayout(const KoDbObjectId& layoutId, bool& anyOutOfDate,
                                             bool& glyphAdded);
    // 3 for a null or erased view, or one that already has a glyph; the
    // failing open's status; else 0, with glyphAdded set when a glyph was
    // stored and shown.
    Vorn::ErrorStatus addViewGlyph(const KoDbObjectId& viewRepId, bool& glyphAdded,
                                   KoCvViewGlyph::Type type);
    void eraseViewGlyph(const KoDbObjectId& viewRepId);
    void eraseAllViewGlyphs();
    // Drops the glyphs of views that are gone.
    void cleanUpViewGlyphs();
    // Drops the glyphs of views that are gone and gives the others their
    // type anew.
    void updateViewGlyphs();

    static std::map<KoApDocument*, std::unique_ptr<KoCvDocInfo>> msDocInfoMap;
    static KoCvDocInfo msSDImodeDocInfo;
    // The negation of the document mode, taken once at load.
    static bool mIsUpdateOnIdle;

    // The request-context factory of the module's start-up wiring, which
    // knows the request layer's class.
    static KoCvEventsRequestContext* newEventsRequestContext();
    static void deleteEventsRequestContext(KoCvEventsRequestContext* context);

private:
    friend class KoCvCommandTracker;

    void pushCommand(const wchar_t* name);
    // Removes the top entry only when its name equals the given one exactly.
    void popCommand(const wchar_t* name);
    // Deletes every command's request context (the entries stay) and erases
    // every glyph.
    void onDestroy();
    void onActivated();
    void setKoDoc(KoApDocument* document) { mDocument = document; }

    // The scan of an open layout's views, with its flags.
    Vorn::ErrorStatus scanViews(const KoDbObjectIdArray& viewRepIds, bool& anyOutOfDate,
                                bool& glyphAdded);
    // Erases the glyph from the transient manager and deletes it.
    static void dropGlyph(KoCvViewGlyph* glyph);

    KoApDocument* mDocument = nullptr;
    std::vector<CommandEntry> mCommandStack;
    KoCvViewEditor* mViewEditor = nullptr;
    std::array<KoCvSessionDocIntVar, 7> mVars;
    KoCvDocViewData mDocViewData;
    bool mRegistered = false;
    GlyphMap mGlyphs;
    IKoCvViewSubentSelector* mSubentSelector = nullptr;
    bool mConstraintContextInitialized = false;
    std::deque<KoAxDocLock*> mDocLocks;
};

// The idle handler of desktop mode: rescans the active layout's view states
// while no command runs and tells the host callback interface.
void onIdleUpdateViewGlyphs();

// The host's command of the current document: 330 without a current document;
// else 0, with the top command's name (empty for none).
Vorn::ErrorStatus komdiGetCurrentDocumentCommand2(KoString& name);
