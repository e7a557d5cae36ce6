// Server operations on model sources and bodies: model files, body files and
// overrides, selection sets, sketches, section participation, curve
// constraints, edges and their hole and thread data.

#include "server/BrkDrawingManagerCOM.h"
#include "server/BrkServerCall.h"

#include "server/kobk/FeatureRecords.h"
#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ViewRecords.h"

#include <memory>
#include <vector>

using brkcall::callServer;
using brkcall::sendRecord;
using brkcall::toVariantBool;
using Manager = IKoBkDrawingManager;

namespace {

// A one-byte reply widened into the caller's enumeration; no array leaves it
// (kBrkNoReply).
template <class Enum>
HRESULT readByteReply(HRESULT called, const VARIANT& reply, Enum* output) {
    // The byte is cast to the enumeration without a range check: a reply of 2 becomes the
    // enumerator with value 2, and a value without an enumerator passes through as well. Code that
    // switches on the result should allow for that.
    std::uint8_t byte = 0;
    const HRESULT hr = brkcall::readIntoKeepingMissing(
        called, reply, byte, [](kobk::ByteCursor& c, std::uint8_t& b) { c.read(b); });
    // kBrkNoReply counts as a success, so it is excluded by name; without that test the initial 0
    // would be stored as if the server had sent it.
    if (SUCCEEDED(hr) && hr != kBrkNoReply && output)
        *output = static_cast<Enum>(byte);
    return hr;
}

} // namespace

HRESULT BrkDrawingManagerCOM::setModelSpaceDirty(std::uint32_t doc, bool dirty, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setModelSpaceDirty(doc, toVariantBool(dirty)); });
}

// The file name must become a BSTR before the call. If it cannot be made, the answer is
// E_OUTOFMEMORY and the server is not asked to load anything.
HRESULT BrkDrawingManagerCOM::loadDWGBody(std::uint32_t doc, KoString bodyFile, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr file(bodyFile);
        return file.made() ? m.loadDWGBody(doc, file.get()) : E_OUTOFMEMORY;
    });
}

// The caller's bool is written after a successful call and otherwise keeps its value, so false
// must not be assumed after a failure.
HRESULT BrkDrawingManagerCOM::isDWGBodyLoaded(std::uint32_t doc, bool* loaded, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isDWGBodyLoaded(doc, value.put());
        if (SUCCEEDED(hr) && loaded)
            *loaded = value.exact();
        return hr;
    });
}

// The model is named by its file, not by a document number, so no doc is passed. The reply is a
// byte record that readModelRepInfos decodes into infos.
HRESULT BrkDrawingManagerCOM::getModelRepInfos(KoString modelFile, kobk::KoDbModelRepInfos& infos,
                                               void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr file(modelFile);
        if (!file.made())
            return E_OUTOFMEMORY;
        brkcall::CallVariant reply;
        const HRESULT hr = m.getModelRepInfos(file.get(), reply.put());
        return brkcall::readInto(hr, reply.value(), infos, kobk::readModelRepInfos);
    });
}

// Built like getModelRepInfos, with its own record type: string first, then the call, then the
// decoding. The string's failure returns before the reply variant is even created.
HRESULT BrkDrawingManagerCOM::getViewSourceDocInfo(KoString modelFile,
                                                   kobk::ViewSourceDocInfo& info, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr file(modelFile);
        if (!file.made())
            return E_OUTOFMEMORY;
        brkcall::CallVariant reply;
        const HRESULT hr = m.getViewSourceDocInfo(file.get(), reply.put());
        return brkcall::readInto(hr, reply.value(), info, kobk::readViewSourceDocInfo);
    });
}

// Takes no document or view, so the option is not tied to one by this call.
HRESULT BrkDrawingManagerCOM::setShadedViewOption(std::uint32_t colour, std::int32_t resolution,
                                                  void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setShadedViewOption(colour, resolution); });
}

// The three strings are made together and tested together, so the server sees either all of them
// or no call. Their order in the call is that of the parameters.
HRESULT BrkDrawingManagerCOM::getMemberFile(KoString modelFile, KoString member, KoString third,
                                            KoString* memberFile, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr first(modelFile), second(member), last(third);
        if (!first.made() || !second.made() || !last.made())
            return E_OUTOFMEMORY;
        brkcall::OutBstr text;
        const HRESULT hr = m.getMemberFile(first.get(), second.get(), last.get(), text.put());
        if (SUCCEEDED(hr) && memberFile)
            *memberFile = text.text();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::disableGlobalStyles(bool disable, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.disableGlobalStyles(toVariantBool(disable)); });
}

// sendRecord packs the body ids into a VARIANT and passes it to the lambda, which makes the call.
// The variant belongs to sendRecord, so the pointer must not be kept beyond the lambda.
HRESULT BrkDrawingManagerCOM::addSelSet(std::uint32_t doc, std::uint64_t view,
                                        const kobk::IdList& bodies, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(bodies, [&](const VARIANT* v) { return m.addSelSet(doc, view, v); });
    });
}

// Sends the same kind of record as addSelSet, a list of body ids for one view, so a change to how
// IdList is packed affects both.
HRESULT BrkDrawingManagerCOM::updateSelSet(std::uint32_t doc, std::uint64_t view,
                                           const kobk::IdList& bodies, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(bodies, [&](const VARIANT* v) { return m.updateSelSet(doc, view, v); });
    });
}

HRESULT BrkDrawingManagerCOM::deleteSelSet(std::uint32_t doc, std::uint64_t view, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.deleteSelSet(doc, view); });
}

// The geometry travels as one packed record, while the new sketch's id comes back through the
// plain sketchId pointer, which the interface receives unchanged.
HRESULT BrkDrawingManagerCOM::createViewSketch(std::uint32_t doc, std::uint64_t view,
                                               const kobk::ViewSketchGeometries& sketch,
                                               std::uint32_t* sketchId, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(
            sketch, [&](const VARIANT* v) { return m.createViewSketch(doc, view, v, sketchId); });
    });
}

// Takes the same geometry record as createViewSketch but is addressed by doc and view alone: the
// sketchId given out there is not passed here.
HRESULT BrkDrawingManagerCOM::editViewSketch(std::uint32_t doc, std::uint64_t view,
                                             const kobk::ViewSketchGeometries& sketch, bool flag,
                                             void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(sketch, [&](const VARIANT* v) {
            return m.editViewSketch(doc, view, v, toVariantBool(flag));
        });
    });
}

// Asks about loose curves, without a document or a view. Two things set it apart from the other
// bool queries in this file: the answer is read with nonzero() instead of exact(), and it is
// stored even if the call failed.
HRESULT BrkDrawingManagerCOM::isValidSketchForSectionView(const KoArray<KoGeCurve3d*>& curves,
                                                          bool* valid, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        // Copies the array's elements into the list type that sendRecord packs. The list is a
        // local of the outer lambda, so it lives until the send is over.
        const kobk::CurveList list(curves.begin(), curves.end());
        return sendRecord(list, [&](const VARIANT* v) {
            brkcall::OutBool value;
            const HRESULT hr = m.isValidSketchForSectionView(v, value.put());
            if (valid)
                *valid = value.nonzero(); // also when the call failed
            // The caller has to look at this code before using valid, since the bool was already
            // overwritten above.
            return hr;
        });
    });
}

// participation is passed on as the raw byte, without a range check here, and applies to the whole
// list of bodies in one call.
HRESULT BrkDrawingManagerCOM::changeSectionParticipation(std::uint32_t doc, std::uint64_t view,
                                                         const kobk::IdList& bodies,
                                                         std::uint8_t participation, bool flag,
                                                         void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(bodies, [&](const VARIANT* v) {
            return m.changeSectionParticipation(doc, view, v, participation, toVariantBool(flag));
        });
    });
}

// Leaves dirty as it was when the call fails, in contrast to isValidSketchForSectionView.
HRESULT BrkDrawingManagerCOM::isViewBodyStateDirty(std::uint32_t doc, std::uint64_t view,
                                                   bool* dirty, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isViewBodyStateDirty(doc, view, value.put());
        if (SUCCEEDED(hr) && dirty)
            *dirty = value.exact();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::computeViewBodyOverrides(std::uint32_t doc, std::uint64_t view,
                                                       void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.computeViewBodyOverrides(doc, view); });
}

// Needs both a file name and a version record before the server is called; whichever cannot be
// made ends the method with its own error code.
HRESULT BrkDrawingManagerCOM::dumpViewBodyOverrides(std::uint32_t doc, std::uint64_t view,
                                                    KoString file, const kobk::QSKVersion* version,
                                                    void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr name(file);
        if (!name.made())
            return E_OUTOFMEMORY;
        brkcall::CallVariant record;
        // A null version marks the cursor failed instead of writing a default one, so the missing
        // argument surfaces as a packing error and the server is not called.
        const HRESULT packed = record.packWith([&](kobk::ByteCursor& c) {
            if (version)
                kobk::writeQSKVersion(c, *version);
            else
                c.setFailed();
        });
        return FAILED(packed) ? packed
                              : m.dumpViewBodyOverrides(doc, view, name.get(), record.get());
    });
}

// Fetches the same record type that dumpViewBodyOverrides sends, through readQSKVersion here and
// writeQSKVersion there; the two layouts have to stay in step.
HRESULT BrkDrawingManagerCOM::getBrkQSKVersion(kobk::QSKVersion& version, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getBrkQSKVersion(reply.put());
        return brkcall::readInto(hr, reply.value(), version, kobk::readQSKVersion);
    });
}

// The reply is a flag byte, followed for flag 0 by the 16 bytes of a GUID, 17 in total. The work
// is done on a copy that starts with the caller's GUID, so a reply that ends too early does not
// replace it with a partial one.
HRESULT BrkDrawingManagerCOM::getBodyRevisionGuid(std::uint32_t doc, std::uint64_t view,
                                                  std::uint64_t body, std::int32_t index,
                                                  GUID* guid, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getBodyRevisionGuid(doc, view, body, index, reply.put());
        GUID value = guid ? *guid : GUID{};
        const HRESULT read =
            brkcall::readInto(hr, reply.value(), value, [](kobk::ByteCursor& c, GUID& out) {
                // The flag is inverted from what one might expect: 0 means that a GUID follows,
                // and other values mean that there is none.
                std::uint8_t flag = 0;
                if (!c.read(flag))
                    return;
                if (flag != 0) {
                    // No revision: the all-zero GUID, whatever follows.
                    out = GUID{};
                    // Reads what remains, however long, so that the cursor stands at the end of
                    // the reply, as it does after a complete GUID.
                    std::vector<std::uint8_t> rest(c.remaining());
                    c.take(rest.data(), rest.size());
                    return;
                }
                // The fields are read one by one, 4, 2, 2 and 8 bytes, into a local, and out is
                // assigned once the last of them has succeeded.
                GUID read{};
                if (c.read(read.Data1) && c.read(read.Data2) && c.read(read.Data3) &&
                    c.take(read.Data4, sizeof read.Data4))
                    out = read;
            });
        if (SUCCEEDED(read) && guid)
            *guid = value;
        return read;
    });
}

// The edge goes out as a packed record and the constraint's number comes back through the pointer.
// getCurve, getEdgeIds, getCurveConstraintStatus and removeCurveConstraint take a constraint
// number with the same doc and view.
HRESULT BrkDrawingManagerCOM::addCurveConstraint(std::uint32_t doc, std::uint64_t view,
                                                 std::uint64_t value,
                                                 const kobk::DVO::EdgeInfo& edge,
                                                 std::int32_t* constraint, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(edge, [&](const VARIANT* v) {
            return m.addCurveConstraint(doc, view, value, v, constraint);
        });
    });
}

// On success the caller receives a newly made curve and must delete it. In the failing cases, and
// with kBrkNoReply, *curve is not written, so it should be set to null beforehand.
HRESULT BrkDrawingManagerCOM::getCurve(std::uint32_t doc, std::uint64_t view,
                                       std::int32_t constraint, KoGeCurve3d** curve, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getCurve(doc, view, constraint, reply.put());
        if (FAILED(hr))
            return hr;
        if (!brkcall::hasReplyBytes(reply.value()))
            return kBrkNoReply;
        // Held until the whole reply was read: a curve followed by more bytes
        // is no answer, and the curve goes with it.
        std::unique_ptr<KoGeCurve3d> read;
        const HRESULT parsed = kobk::readReply(reply.value(), [&](kobk::ByteCursor& c) {
            // readCurve returns a raw pointer. It goes into the unique_ptr before the length test,
            // so a curve made from a reply that is then rejected is deleted and not leaked.
            KoGeCurve3d* made = nullptr;
            kobk::readCurve(c, made);
            read.reset(made);
            if (c.remaining() != 0)
                c.setFailed();
        });
        if (FAILED(parsed))
            return parsed;
        // With a null curve the ownership is not released, and the unique_ptr deletes the curve on
        // return.
        if (curve)
            *curve = read.release(); // a new curve: the caller owns it
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::removeCurveConstraint(std::uint32_t doc, std::uint64_t view,
                                                    std::int32_t constraint, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.removeCurveConstraint(doc, view, constraint); });
}

// Reads an 8-byte value, a 4-byte count and then that many 4-byte ids. Both outputs are written
// together after a usable reply, so they do not end up describing different replies.
HRESULT BrkDrawingManagerCOM::getEdgeIds(std::uint32_t doc, std::uint64_t view,
                                         std::int32_t constraint, std::uint64_t* value,
                                         std::vector<std::int32_t>& edgeIds, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getEdgeIds(doc, view, constraint, reply.put());
        // Groups the two outputs so that one reader can fill them. value starts from the caller's
        // number, or from 0 when the pointer is null.
        struct EdgeIds {
            std::uint64_t value;
            std::vector<std::int32_t> ids;
        } read{value ? *value : 0, {}};
        // The value alone, or a count that is not positive, gives an empty list.
        const HRESULT parsed = brkcall::readIntoKeepingEmpty(
            hr, reply.value(), read, [](kobk::ByteCursor& c, EdgeIds& out) {
                out.ids.clear();
                std::int32_t count = 0;
                // The order matters: the value comes first, and a reply that ends right after it
                // is complete, which is why remaining() is tested before the count is read.
                if (!c.read(out.value) || c.remaining() == 0 || !c.read(count) || count <= 0)
                    return;
                // The product is formed in 64 bits: a count of 0x40000000 times 4 would wrap to 0
                // in 32 bits and pass the test. Checking before the resize also keeps a wrong
                // count from asking for a huge allocation. A count of 3 needs 12 remaining bytes.
                if (std::uint64_t(count) * 4 > c.remaining()) {
                    c.markTruncated();
                    return;
                }
                out.ids.resize(static_cast<std::size_t>(count));
                for (std::int32_t& id : out.ids)
                    c.read(id);
            });
        // kBrkNoReply is a success too, but nothing was read then, so both outputs keep what they
        // held.
        if (SUCCEEDED(parsed) && parsed != kBrkNoReply) {
            if (value)
                *value = read.value;
            edgeIds = std::move(read.ids);
        }
        return parsed;
    });
}

// The body ids go in as a record and the resulting style comes back as a single byte, which
// readByteReply stores in style. Without a reply array, style keeps its value, so the caller
// should initialise it.
HRESULT BrkDrawingManagerCOM::setBodyHiddenLines(std::uint32_t doc, std::uint64_t view,
                                                 const kobk::IdList& bodies, bool first,
                                                 bool second, kobk::ViewEnums::EViewStyle& style,
                                                 void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(bodies, [&](const VARIANT* v) {
            brkcall::CallVariant reply;
            const HRESULT hr = m.setBodyHiddenLines(doc, view, v, toVariantBool(first),
                                                    toVariantBool(second), reply.put());
            return readByteReply(hr, reply.value(), &style);
        });
    });
}

// The status is a one-byte reply, read the same way as the style in setBodyHiddenLines. A result
// of kBrkNoReply means that status was not written.
HRESULT BrkDrawingManagerCOM::getCurveConstraintStatus(std::uint32_t doc, std::uint64_t view,
                                                       std::int32_t constraint,
                                                       kobk::ViewEnums::EConstraintStatus* status,
                                                       void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getCurveConstraintStatus(doc, view, constraint, reply.put());
        return readByteReply(hr, reply.value(), status);
    });
}

HRESULT BrkDrawingManagerCOM::setFaceId(std::uint32_t doc, std::uint64_t view, std::int32_t first,
                                        std::int32_t second, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setFaceId(doc, view, first, second); });
}

// The bool comes back inside a byte array rather than as a plain VARIANT_BOOL, so it is read as a
// 16-bit word and compared here.
HRESULT BrkDrawingManagerCOM::reverseSectionViewCutter(std::uint32_t doc, std::uint64_t view,
                                                       bool* reversed, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.reverseSectionViewCutter(doc, view, reply.put());
        const VARIANT& value = reply.value();
        // No array, or fewer than 2 bytes, leave the bool as it was.
        if (SUCCEEDED(hr) && brkcall::hasReplyBytes(value) &&
            value.parray->rgsabound[0].cElements < sizeof(VARIANT_BOOL))
            return kBrkNoReply;
        std::uint16_t word = 0;
        const HRESULT read = brkcall::readIntoKeepingMissing(
            hr, value, word, [](kobk::ByteCursor& c, std::uint16_t& w) { c.read(w); });
        // 0xFFFF is the bit pattern of VARIANT_TRUE, -1 in 16 bits. The match is exact: a word of
        // 1 gives false, not true.
        if (SUCCEEDED(read) && read != kBrkNoReply && reversed)
            *reversed = word == 0xFFFF;
        return read;
    });
}

// The text is handed over as a BSTR without being looked at here; a string that cannot be made
// gives E_OUTOFMEMORY before the call.
HRESULT BrkDrawingManagerCOM::fixupBodyOccInfo(std::uint32_t doc, KoString text, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr value(text);
        return value.made() ? m.fixupBodyOccInfo(doc, value.get()) : E_OUTOFMEMORY;
    });
}

HRESULT BrkDrawingManagerCOM::sendIdAndPoint(std::uint32_t doc, std::uint64_t id, std::uint64_t,
                                             const KoGePoint3d* point, std::uint64_t* result,
                                             void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant idRecord, pointRecord;
        // The id is sent twice, once as the plain number and once as a packed record, next to the
        // point's record.
        HRESULT packed = idRecord.pack(id);
        // Packing stops at the first failure, and a null point gives E_POINTER, so the server is
        // called with both records complete or not at all.
        if (SUCCEEDED(packed))
            packed = point ? pointRecord.pack(*point) : E_POINTER;
        return FAILED(packed)
                   ? packed
                   : m.sendIdAndPoint(doc, id, idRecord.get(), pointRecord.get(), result);
    });
}

// Combines both directions: sendRecord supplies the packed edge, and the reply made inside its
// lambda is decoded into data before the lambda returns. The decoder's result therefore travels
// back through sendRecord and callServer to the caller.
HRESULT BrkDrawingManagerCOM::getHoleFeatureData(std::uint32_t doc, std::uint64_t view,
                                                 std::uint64_t value,
                                                 const kobk::DVO::EdgeInfo& edge,
                                                 kobk::HoleFeatureData& data, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(edge, [&](const VARIANT* v) {
            brkcall::CallVariant reply;
            const HRESULT hr = m.getHoleFeatureData(doc, view, value, v, reply.put());
            return brkcall::readInto(hr, reply.value(), data, kobk::readHoleFeatureData);
        });
    });
}

// Takes the same arguments as getHoleFeatureData and follows the same steps; the server call and
// the record decoder differ. The decoder must match the call, since the reply is plain bytes.
HRESULT BrkDrawingManagerCOM::getThreadFeatureData(std::uint32_t doc, std::uint64_t view,
                                                   std::uint64_t value,
                                                   const kobk::DVO::EdgeInfo& edge,
                                                   kobk::ThreadFeatureData& data, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(edge, [&](const VARIANT* v) {
            brkcall::CallVariant reply;
            const HRESULT hr = m.getThreadFeatureData(doc, view, value, v, reply.put());
            return brkcall::readInto(hr, reply.value(), data, kobk::readThreadFeatureData);
        });
    });
}
