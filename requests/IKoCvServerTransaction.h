#pragma once
// A named server transaction on one wrapper's document, held by the request
// layer for a scope. Scopes nest per wrapper; only the outermost committing
// scope records the partial-undo entry and clears the other drawings'
// transactions. Destroying the scope commits it when the commit flag is set
// and aborts it otherwise. In cloud-model mode every operation does nothing
// and succeeds.

#include <cstdint>

#include "win/CString.h"
#include "win/WinTypes.h"

class IKoCvBdrWrapper;

class IKoCvServerTransaction {
public:
    enum Flags : std::uint32_t {
        kCommit = 1u << 0,      // commit at the end of the scope (clear: abort)
        kRecordUndo = 1u << 1,  // record a partial undo at the outermost commit
        kClearOthers = 1u << 2, // clear the other databases' transactions then
        kAll = kCommit | kRecordUndo | kClearOthers,
    };

    virtual ~IKoCvServerTransaction() = default;

    // S_OK; E_INVALIDARG for an empty name or no wrapper; E_FAIL without a
    // server document or when the server could not start the transaction.
    virtual HRESULT start(const CString& name, IKoCvBdrWrapper* wrapper) = 0;
    // The status of the server's end of the transaction; E_NOINTERFACE when
    // none is open.
    virtual HRESULT commit() = 0;
    virtual void release(bool recordUndo, bool clearOthers) = 0;
    virtual bool recordPartialUndo() = 0;

    // A caller whose work failed clears kCommit, so that the scope aborts.
    virtual void setFlags(std::uint32_t flags) = 0;
    virtual std::uint32_t flags() const = 0;
    virtual std::uint32_t transactionId() const = 0;
};
