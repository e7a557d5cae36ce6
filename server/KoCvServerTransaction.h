#pragma once
// A named server transaction on one wrapper's document, held for a scope.
// Scopes nest per wrapper; only the outermost committing scope records one
// partial-undo entry on the drawing's bulletin and clears the other drawings'
// transactions. In cloud-model mode every operation does nothing and succeeds.

#include <cstdint>
#include <map>

#include "requests/IKoCvServerTransaction.h"
#include "win/CString.h"
#include "win/WinTypes.h"

class KoCvBdrWrapper;

class KoCvServerTransaction {
public:
    // The request layer's flags, which it holds the scope with.
    using Flags = IKoCvServerTransaction::Flags;
    using enum IKoCvServerTransaction::Flags;
    static constexpr std::uint32_t kNoTransaction = 0xFFFFFFFCu;

    KoCvServerTransaction(std::uint32_t flags, KoCvBdrWrapper* wrapper)
        : mFlags(flags), mWrapper(wrapper) {}
    ~KoCvServerTransaction();
    KoCvServerTransaction(const KoCvServerTransaction&) = delete;
    KoCvServerTransaction& operator=(const KoCvServerTransaction&) = delete;

    // S_OK; E_INVALIDARG for an empty name or no wrapper; E_FAIL without a
    // server document or when the server could not start the transaction.
    HRESULT start(const CString& name, KoCvBdrWrapper* wrapper);
    // The status of the server's end of the transaction (0 or a module
    // status); E_NOINTERFACE when none is open.
    HRESULT commit();
    // Takes the open transaction back: S_OK, E_FAIL when the server could not
    // (its record is in the error list), E_NOINTERFACE when none is open.
    // The scope's end aborts this way when it does not commit.
    HRESULT abort();
    void release(bool recordUndo, bool clearOthers);
    bool recordPartialUndo();

    void setFlags(std::uint32_t flags) { mFlags = flags; }
    std::uint32_t flags() const { return mFlags; }
    std::uint32_t transactionId() const { return mTransactionId; }

    // Started and not yet ended scopes per wrapper; no entry at zero, and
    // none once the wrapper is destroyed.
    static std::map<KoCvBdrWrapper*, std::uint32_t> msNestingCounts;
    // The wrapper's count goes with it (destroyed, or its document lost): a
    // scope still open on it ends without reaching any document, and a new
    // wrapper at the same address starts at 0.
    static void forgetScopesOf(KoCvBdrWrapper* wrapper);

private:
    // Whether the transaction is still open on the wrapper that started it.
    bool ownsTransaction() const;
    // Whether commit or abort reach the server; else their early answer: S_OK
    // in cloud-model mode, E_NOINTERFACE with none open, E_FAIL (and none
    // open any more) when the wrapper that started it is gone.
    bool canEnd(HRESULT& early);

    std::uint32_t mTransactionId = kNoTransaction;
    std::uint32_t mFlags;
    KoCvBdrWrapper* mWrapper;
    // The serial of the wrapper that started the open transaction.
    std::uint64_t mWrapperSerial = 0;
};
