// Server operations on the server as a whole: its mode flag, its project,
// undo and redo of its transactions, and the calls on its application object.

#include "server/BrkDrawingManagerCOM.h"
#include "server/BrkServerCall.h"
#include "server/KoCvMarshalingActCtxGuard.h"

#include "kocore/KoInteropPath.h"
#include "server/kobk/StringRecords.h"

using brkcall::callServer;
using brkcall::toVariantBool;
using Manager = IKoBkDrawingManager;

namespace {

// A string the server answers into the caller's text, only on success.
template <class Call>
HRESULT answerText(KoString* output, Call call) {
    // The reply lands in a local holder first, so output keeps its old text when the call fails. A
    // null output only skips the copy: the call is still made and its result still returned.
    brkcall::OutBstr text;
    const HRESULT hr = call(text.put());
    if (SUCCEEDED(hr) && output)
        *output = text.text();
    return hr;
}

} // namespace

// The reply is one packed record, a string and then a one-byte flag. A failed call, or a reply
// without an array, leaves both outputs untouched. Either pointer may be null.
HRESULT BrkDrawingManagerCOM::getActiveBrkProject(KoString* name, bool* flag, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getActiveBrkProject(reply.put());
        const VARIANT& value = reply.value();
        if (FAILED(hr))
            return hr;
        if (!brkcall::hasReplyArray(value))
            return kBrkNoReply;
        // In this case flag keeps the value the caller had in it, so a caller that reads it must
        // set it beforehand.
        if (!brkcall::hasReplyBytes(value)) {
            // An array without bytes names no project.
            if (name)
                *name = KoString();
            return hr;
        }
        // Decoding goes into a local so that a read that fails midway, say after the string but
        // before the flag byte, changes neither output.
        struct Project {
            std::wstring name;
            std::uint8_t flag = 0;
        } project;
        const HRESULT read =
            brkcall::readInto(hr, value, project, [](kobk::ByteCursor& c, Project& out) {
                // The order of these two reads is the layout of the record; swapping them would
                // take the flag from the string's bytes.
                kobk::readString(c, out.name);
                c.read(out.flag);
            });
        if (SUCCEEDED(read)) {
            if (name)
                *name = KoString(project.name);
            if (flag)
                *flag = project.flag != 0;
        }
        return read;
    });
}

// The current text of fullName is input to the call as well, so the caller must set it on purpose,
// even if only to an empty string. It is assigned again only on success.
HRESULT BrkDrawingManagerCOM::getFullDocumentName(const KoString& modelFile,
                                                  const KoString& representation,
                                                  KoString& fullName, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr model(modelFile), rep(representation);
        brkcall::OutBstr answer(fullName); // travels in and out
        // All three strings are checked before the call, so the server is not asked to work with
        // one that could not be made.
        if (!model.made() || !rep.made() || !answer.made())
            return E_OUTOFMEMORY;
        const HRESULT hr = m.getFullDocumentName(model.get(), rep.get(), answer.put());
        if (SUCCEEDED(hr))
            fullName = answer.text();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::refreshAllDocuments(void* cookie) {
    return callServer(*this, cookie, [](Manager& m) { return m.refreshAllDocuments(); });
}

// A failed call overwrites mode too, so the HRESULT has to be checked before the value is used.
HRESULT BrkDrawingManagerCOM::getServerMode(bool* mode, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.getServerMode(value.put());
        if (mode)
            *mode = value.nonzero(); // also when the call failed
        return hr;
    });
}

// COM's VARIANT_BOOL uses -1 for true, not 1, so the bool is converted and not passed as it is.
HRESULT BrkDrawingManagerCOM::setServerMode(bool mode, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setServerMode(toVariantBool(mode)); });
}

HRESULT BrkDrawingManagerCOM::getProjectText(KoString* text, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return answerText(text, [&](BSTR* out) { return m.getProjectText(out); });
    });
}

HRESULT BrkDrawingManagerCOM::canChangeBrkActiveProject(std::uint32_t* openDocuments,
                                                        void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.canChangeBrkActiveProject(openDocuments); });
}

HRESULT BrkDrawingManagerCOM::getBrkProjectFolder(KoString* folder, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return answerText(folder, [&](BSTR* out) { return m.getBrkProjectFolder(out); });
    });
}

HRESULT BrkDrawingManagerCOM::setBrkActiveProject(const KoString& name, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr text(name);
        return text.made() ? m.setBrkActiveProject(text.get()) : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::getBrkActiveProjectFullName(KoString* name, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return answerText(name, [&](BSTR* out) { return m.getBrkActiveProjectFullName(out); });
    });
}

// Names are appended and the array is not cleared first: with two entries in it and three in the
// reply, it ends with five. If the walk over the reply fails, the names added up to then stay.
HRESULT BrkDrawingManagerCOM::getBrkProjectFullNameCollection(CStringArray& names, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutStringArray reply;
        const HRESULT hr = m.getBrkProjectFullNameCollection(reply.put());
        if (FAILED(hr))
            return hr;
        const HRESULT read =
            reply.forEach([&](const KoString& name) { names.Add(CString(name.str())); });
        // A failed walk replaces the result of the call; otherwise the server's own success code
        // is returned, which need not be S_OK.
        return FAILED(read) ? read : hr;
    });
}

HRESULT BrkDrawingManagerCOM::processUndoRedo(bool undo, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.processUndoRedo(toVariantBool(undo)); });
}

HRESULT BrkDrawingManagerCOM::clearAllTransactions(void* cookie) {
    return callServer(*this, cookie, [](Manager& m) { return m.clearAllTransactions(); });
}

// This goes to the application object directly and not through callServer, so it takes no cookie.
// Without that object it returns E_FAIL and collection is not written. By COM convention the
// caller releases the interface it receives.
HRESULT BrkDrawingManagerCOM::getBrkProjectCollection(IUnknown** collection) {
    IKoBkServerApplication* application = serverApplication();
    return application ? application->getProjectCollection(collection) : E_FAIL;
}

HRESULT BrkDrawingManagerCOM::getServerInstallFolder(KoString* folder) {
    IKoBkServerApplication* application = serverApplication();
    if (!application)
        return E_FAIL;
    return answerText(folder, [&](BSTR* out) { return application->getInstallFolder(out); });
}

HRESULT BrkDrawingManagerCOM::getExpModelList(const KoString& name, KoArray<CString>& models) {
    IKoBkServerApplication* application = serverApplication();
    if (!application)
        return E_FAIL;
    KoString folder;
    koediGetBriskenInteroperabilityPath(folder);
    brkcall::InBstr text(name);
    if (!text.made())
        return E_OUTOFMEMORY;
    brkcall::CallVariant reply;
    HRESULT hr = E_FAIL;
    {
        // The inner block ends the guard's lifetime right after the call, before the reply is
        // examined. The folder has to be looked up earlier because the guard is built from it.
        KoCvMarshalingActCtxGuard context(folder);
        hr = application->getExpModelList(text.get(), reply.put());
    }
    const VARIANT& list = reply.value();
    // The type is compared as a whole, so an empty VARIANT is refused, and so is a string array
    // with VT_BYREF added. The server's own failure code is not passed on; it becomes E_FAIL.
    if (FAILED(hr) || list.vt != (VT_ARRAY | VT_BSTR))
        return E_FAIL;
    // The array itself must hold BSTRs too: a byte array declared as strings
    // would be read as pointers past its end.
    const HRESULT read = brkcall::forEachBstr(list.parray, [&](BSTR item) {
        // A null item adds no entry, so models can grow by less than the length of the reply:
        // three items with one null add two.
        if (item)
            models.append(CString(win::bstrToWide(item)));
    });
    return read == E_INVALIDARG ? E_FAIL : read;
}

// The order is fixed: the application object is asked for only once launchServer() has returned
// eOk. The statuses tell the stages apart: launchServer's own error, then no application object,
// then a failed launch().
KoCv::ErrorStatus BrkDrawingManagerCOM::launchServerApplication() {
    if (const KoCv::ErrorStatus launched = launchServer(); launched != KoCv::eOk)
        return launched;
    IKoBkServerApplication* application = serverApplication();
    if (!application)
        return KoCv::eServerHostNotAvailable;
    // Only failure codes count as an error, so S_FALSE from launch() still gives eOk.
    return FAILED(application->launch()) ? KoCv::eBriskenNotAvailable : KoCv::eOk;
}
