// Server operations on documents, sheets, transactions and references.

#include "server/BrkDrawingManagerCOM.h"
#include "server/BrkServerCall.h"

#include "server/kobk/ViewRecords.h"

using brkcall::callServer;
using brkcall::toVariantBool;
using Manager = IKoBkDrawingManager;

// The plainest shape of an operation here: callServer gets a lambda that works on an
// IKoBkDrawingManager, and the lambda's HRESULT is the method's answer. The cookie goes to
// callServer unread, so finding the interface for the calling thread stays out of the operations.
// The sheet pointer reaches the interface as it came, without the null test that converted outputs
// such as getSheetName's get.
HRESULT BrkDrawingManagerCOM::getActiveSheetId(std::uint32_t doc, std::uint32_t* sheet,
                                               void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.getActiveSheetId(doc, sheet); });
}

HRESULT BrkDrawingManagerCOM::createSheet(std::uint32_t doc, KoString name, bool noMappingsYet,
                                          std::uint32_t* sheet, void* cookie) {
    // The string is built and tested inside the lambda, so it outlives the server call and goes
    // out of scope right after it. If it could not be made, E_OUTOFMEMORY is returned, the server
    // is not called and sheet keeps its value.
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr text(name);
        return text.made() ? m.createSheet(doc, text.get(), toVariantBool(noMappingsYet), sheet)
                           : E_OUTOFMEMORY;
    });
}

// COM's VARIANT_BOOL is a 16-bit integer whose true is -1, not 1, so bools pass through
// toVariantBool; a plain C++ bool would widen to 1.
HRESULT BrkDrawingManagerCOM::setVornDWG(std::uint32_t doc, bool hostDrawing, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setVornDWG(doc, toVariantBool(hostDrawing)); });
}

// Differs from getDocumentItemFlag and isDrawingManualUpdate: the answer is stored before hr is
// looked at. After a failed call the caller's bool no longer holds its earlier value, so the
// HRESULT has to be tested first.
HRESULT BrkDrawingManagerCOM::isVornDWG(std::uint32_t doc, bool* hostDrawing, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isVornDWG(doc, value.put());
        if (hostDrawing)
            *hostDrawing = value.exact(); // also when the call failed
        return hr;
    });
}

// On failure the caller's flag keeps its value. A null flag is accepted: the call is still made
// and its HRESULT returned.
HRESULT BrkDrawingManagerCOM::getDocumentItemFlag(std::uint32_t doc, std::uint32_t value,
                                                  bool* flag, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool answer;
        const HRESULT hr = m.getDocumentItemFlag(doc, value, answer.put());
        if (SUCCEEDED(hr) && flag)
            *flag = answer.exact();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::getUnresolvedFilesCount(std::uint32_t doc, std::uint32_t* count,
                                                      void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.getUnresolvedFilesCount(doc, count); });
}

// Sends the view ids as one packed VARIANT and receives the names as a string array, which is
// copied name by name into the caller's list.
HRESULT BrkDrawingManagerCOM::getOutOfDateReferences(std::uint32_t doc, const kobk::IdList& views,
                                                     KoArray<KoString>& names, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        // Emptied before packing and calling, so a failure in either leaves an empty list instead
        // of the names of an earlier query.
        names.removeAll();
        brkcall::CallVariant ids;
        if (const HRESULT packed = ids.pack(views); FAILED(packed))
            return packed;
        brkcall::OutStringArray reply;
        const HRESULT hr = m.getOutOfDateReferences(doc, ids.get(), reply.put());
        if (FAILED(hr))
            return hr;
        // Names are appended as they are read, so a reply that fails partway leaves the ones
        // before the failure in the list.
        const HRESULT read = reply.forEach([&](const KoString& name) { names.append(name); });
        // Hands back the server's own code rather than the reader's, so a success other than S_OK,
        // such as S_FALSE, still reaches the caller.
        return FAILED(read) ? read : hr;
    });
}

// Converts the file name as createSheet does its sheet name. The number stored in doc belongs to
// the server that gave it out; after a relaunch, seen through serverInstance, it must not be used
// again.
HRESULT BrkDrawingManagerCOM::openCachedDrawingDoc(KoString file, bool flag, std::uint32_t* doc,
                                                   void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr name(file);
        return name.made() ? m.openCachedDrawingDoc(name.get(), toVariantBool(flag), doc)
                           : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::setDrawingManualUpdate(std::uint32_t doc, bool manual, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return m.setDrawingManualUpdate(doc, toVariantBool(manual));
    });
}

HRESULT BrkDrawingManagerCOM::isDrawingManualUpdate(std::uint32_t doc, bool* manual, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isDrawingManualUpdate(doc, value.put());
        if (SUCCEEDED(hr) && manual)
            *manual = value.exact();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::updateConfigurations(std::uint32_t doc, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.updateConfigurations(doc); });
}

// The setting arrives as a byte record, not as a plain integer. The caller's value changes after a
// successful call with a usable reply; otherwise it stays as it was.
HRESULT BrkDrawingManagerCOM::getViewStandardSetting(std::uint32_t doc, std::uint32_t* setting,
                                                     void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getViewStandardSetting(doc, reply.put());
        // Fewer than 4 bytes leave the setting as it was and keep the success.
        std::uint32_t value = setting ? *setting : 0;
        // A record of 3 bytes, for example, is below the 4 needed and ends here with kBrkNoReply,
        // before the reader could run out of data. hasReplyBytes must come first, because the
        // element count is read through parray.
        if (SUCCEEDED(hr) && brkcall::hasReplyBytes(reply.value()) &&
            reply.value().parray->rgsabound[0].cElements < sizeof value)
            return kBrkNoReply;
        const HRESULT read =
            brkcall::readIntoKeepingEmpty(hr, reply.value(), value, kobk::readSingle32);
        // kBrkNoReply is itself a success code, so SUCCEEDED alone does not show that a value was
        // read.
        if (SUCCEEDED(read) && read != kBrkNoReply && setting)
            *setting = value;
        return read;
    });
}

// The counterpart of getViewStandardSetting: the number is written into a byte record with
// writeSingle32, which matches the readSingle32 used there. Both sides must keep the same layout.
// A record that cannot be packed is reported without calling the server.
HRESULT BrkDrawingManagerCOM::setViewStandardSetting(std::uint32_t doc, std::uint32_t setting,
                                                     void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant record;
        const HRESULT packed =
            record.packWith([&](kobk::ByteCursor& c) { kobk::writeSingle32(c, setting); });
        return FAILED(packed) ? packed : m.setViewStandardSetting(doc, record.get());
    });
}

// Two records cross here: the document ids go out packed, and the references come back as bytes
// that readDrawingReferences decodes. readInto is given the call's hr as well, so one result
// covers both the call and the decoding.
HRESULT BrkDrawingManagerCOM::getDrawingReferences(std::uint32_t doc,
                                                   const kobk::DocumentIdList& docs,
                                                   std::vector<kobk::DrawingReference>& references,
                                                   void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant ids;
        if (const HRESULT packed = ids.pack(docs); FAILED(packed))
            return packed;
        brkcall::CallVariant reply;
        const HRESULT hr = m.getDrawingReferences(doc, ids.get(), reply.put());
        return brkcall::readInto(hr, reply.value(), references, kobk::readDrawingReferences);
    });
}

HRESULT BrkDrawingManagerCOM::setDocumentDirty(std::uint32_t doc, bool dirty, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setDocumentDirty(doc, toVariantBool(dirty)); });
}

// The server's string is received in an OutBstr and copied into the caller's KoString after a
// success, so the caller has no BSTR to free. On failure name is left alone.
HRESULT BrkDrawingManagerCOM::getDrawingDocName(std::uint32_t doc, KoString* name, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBstr text;
        const HRESULT hr = m.getDrawingDocName(doc, text.put());
        if (SUCCEEDED(hr) && name)
            *name = text.text();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::setDrawingDocName(std::uint32_t doc, KoString name, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr text(name);
        return text.made() ? m.setDrawingDocName(doc, text.get()) : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::closeDrawingDoc(std::uint32_t doc, bool flag, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.closeDrawingDoc(doc, toVariantBool(flag)); });
}

HRESULT BrkDrawingManagerCOM::saveDrawingDoc(std::uint32_t doc, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.saveDrawingDoc(doc); });
}

HRESULT BrkDrawingManagerCOM::addNewDrawingDocument(KoString name, bool flag, std::uint32_t* doc,
                                                    void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr text(name);
        return text.made() ? m.addNewDrawingDocument(text.get(), toVariantBool(flag), doc)
                           : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::getDrawingDocVersion(std::uint32_t doc, std::int32_t* version,
                                                   void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.getDrawingDocVersion(doc, version); });
}

// Works as getDrawingDocName does: revision is text, written after a success and left alone
// otherwise, and it may be null.
HRESULT BrkDrawingManagerCOM::getDrawingDocDatabaseRevisionId(std::uint32_t doc, KoString* revision,
                                                              void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBstr text;
        const HRESULT hr = m.getDrawingDocDatabaseRevisionId(doc, text.put());
        if (SUCCEEDED(hr) && revision)
            *revision = text.text();
        return hr;
    });
}

// Unlike getOutOfDateReferences, this does not empty the list first: the files are added behind
// what it already holds. A caller that wants this document's files alone passes an empty array.
HRESULT BrkDrawingManagerCOM::getFilesEnumerator(std::uint32_t doc, KoArray<KoString>& files,
                                                 void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutStringArray reply;
        const HRESULT hr = m.getFilesEnumerator(doc, reply.put());
        if (FAILED(hr))
            return hr;
        const HRESULT read = reply.forEach([&](const KoString& file) { files.append(file); });
        return FAILED(read) ? read : hr;
    });
}

HRESULT BrkDrawingManagerCOM::deleteSheet(std::uint32_t doc, std::uint32_t sheet, bool flag,
                                          void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.deleteSheet(doc, sheet, toVariantBool(flag)); });
}

HRESULT BrkDrawingManagerCOM::getSheetName(std::uint32_t doc, std::uint32_t sheet, KoString* name,
                                           void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBstr text;
        const HRESULT hr = m.getSheetName(doc, sheet, text.put());
        if (SUCCEEDED(hr) && name)
            *name = text.text();
        return hr;
    });
}

// Separates three replies that hold no ids or cannot be read. No array empties views and gives
// kBrkNoReply, an empty array empties views and keeps the server's success, and a reply that fails
// to parse leaves views untouched. A failed call leaves them untouched too.
HRESULT BrkDrawingManagerCOM::getDrawingViews(std::uint32_t doc, std::uint32_t sheet,
                                              kobk::IdList& views, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getDrawingViews(doc, sheet, reply.put());
        if (FAILED(hr))
            return hr;
        const VARIANT& value = reply.value();
        // Tested before hasReplyBytes, because a missing array and an empty one get different
        // result codes.
        if (!brkcall::hasReplyArray(value)) {
            views.clear();
            return kBrkNoReply;
        }
        if (!brkcall::hasReplyBytes(value)) {
            views.clear(); // an empty array: the sheet has no views
            return hr;
        }
        // Each whole 8-byte id in order; a shorter tail is not an id.
        kobk::IdList read;
        // A reply of 20 bytes gives two ids: the loop reads with 20 and then 12 bytes remaining,
        // and stops at 4. The size test stands before the read so that the tail does not turn the
        // parse into a failure.
        const HRESULT parsed = kobk::readReply(value, [&](kobk::ByteCursor& cursor) {
            for (std::uint64_t id = 0; cursor.remaining() >= sizeof id && cursor.read(id);)
                read.push_back(id);
        });
        if (FAILED(parsed))
            return parsed;
        // The ids are gathered in a local list and moved over at the end, so the caller does not
        // see a half-read one.
        views = std::move(read);
        return hr;
    });
}

// The number stored in transaction is what endTransaction and abortTransaction take, together with
// the same doc, so the caller has to keep it until one of them is called.
HRESULT BrkDrawingManagerCOM::startTransaction(std::uint32_t doc, KoString name,
                                               std::uint32_t* transaction, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr text(name);
        return text.made() ? m.startTransaction(doc, text.get(), transaction) : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::abortTransaction(std::uint32_t doc, std::uint32_t transaction,
                                               void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.abortTransaction(doc, transaction); });
}

HRESULT BrkDrawingManagerCOM::endTransaction(std::uint32_t doc, std::uint32_t transaction,
                                             void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.endTransaction(doc, transaction); });
}

HRESULT BrkDrawingManagerCOM::mergePreviousTransaction(std::uint32_t doc, std::uint32_t transaction,
                                                       void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.mergePreviousTransaction(doc, transaction); });
}
