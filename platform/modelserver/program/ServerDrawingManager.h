#pragma once
// The server's drawing-manager object: the server drawing documents with
// their sheets and views, the transactions and their undo, the model files
// the views show, the hidden-line blocks of computed views, the server mode
// and the project. Every method of the interface is served.

#include "BlockChannel.h"
#include "ModelLibrary.h"
#include "ServerDocument.h"
#include "ServerProject.h"

#include "koge/KoGeCurve3d.h"
#include "modelserver/IKoBkDrawingManager.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/ThreadInfo.h"

#include <map>
#include <memory>
#include <vector>

// An edge read from a request record, owning the curve and thread it came with.
struct ReadEdge {
    kobk::DVO::EdgeInfo edge;
    ReadEdge() = default;
    ReadEdge(const ReadEdge&) = delete;
    ReadEdge& operator=(const ReadEdge&) = delete;
    ~ReadEdge() {
        delete edge.curve;
        delete edge.threadInfo;
    }
};

class ServerDrawingManager final : public win::ComObject<IKoBkDrawingManager> {
public:
    explicit ServerDrawingManager(const std::wstring& installFolder);
    // The module's process, as the process-id exchange told it.
    void setClientProcessId(std::uint32_t id);

#define KOBK_SERVED_METHOD(position, name, params, args) HRESULT name params override;
    KOBK_DRAWING_MANAGER_METHODS(KOBK_SERVED_METHOD)
#undef KOBK_SERVED_METHOD

private:
    // A transaction keeps the document's fields whole and, of its views,
    // only those it touched (the document keeps those while it is open).
    struct OpenTransaction {
        std::uint32_t id = 0;
        std::wstring name;
        ServerDocumentFields before;
    };
    struct UndoEntry {
        std::uint32_t transaction = 0;
        ServerDocumentFields before;
        ServerDocumentFields after;
        ServerViewImages viewsBefore;
        ServerViewImages viewsAfter;
    };
    // The later entry joins the earlier: the views each touched, as they
    // were before the earlier and after the later.
    static void joinInto(UndoEntry& earlier, UndoEntry&& later);

    ServerDocument* findDocument(ULONG doc);
    // S_OK with both found; E_INVALIDARG for an unknown document or view.
    HRESULT findView(ULONG doc, std::uint64_t view, ServerDocument*& document, ServerView*& found);
    // A change of the document: dirty and a new revision.
    static void touch(ServerDocument& document);
    // Computes the view and writes its block; the view is then clean.
    HRESULT emitBlock(ServerDocument& document, ServerView& view);
    // Computes the views at once and writes their blocks in order.
    HRESULT emitBlocks(const ServerDocument& document, const std::vector<ServerView*>& views);
    HRESULT storeSelSet(ULONG doc, std::uint64_t set, const VARIANT* ids, bool update);
    HRESULT emitBlocks(ServerDocument& document, const std::vector<std::uint64_t>& views);
    HRESULT addView(ServerDocument& document, ServerView view, std::uint64_t* newView);
    HRESULT endTransactionInto(ULONG doc, ULONG transaction, bool mergeWithPrevious);
    HRESULT roundEdgeOfView(ULONG doc, std::uint64_t view, const VARIANT* edge, ReadEdge& read,
                            double& radius);

    std::map<std::uint32_t, ServerDocument> mDocuments;
    std::uint32_t mNextDocument = 1;
    std::map<std::uint32_t, std::vector<OpenTransaction>> mOpenTransactions;
    std::vector<UndoEntry> mUndo;
    std::vector<UndoEntry> mRedo;
    std::uint32_t mNextTransaction = 1;
    ModelLibrary mModels;
    std::unique_ptr<BlockChannel> mChannel;
    std::uint32_t mClientProcessId = 0;
    ServerProject mProject;
    std::map<std::uint64_t, KoGePoint3d> mIdPoints;
    bool mPrepared = false;
    bool mLibrariesLoaded = false;
    bool mServerMode = false;
    bool mGlobalStylesDisabled = false;
    ULONG mShadedColour = 0;
    LONG mShadedResolution = 96;
};
