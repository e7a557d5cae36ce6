// Server operations on drawing views: creation, edits, state, placement and camera.

#include "server/BrkDrawingManagerCOM.h"
#include "server/BrkServerCall.h"

#include "server/kobk/GeometryRecords.h"
#include "server/kobk/ViewRecords.h"

using brkcall::callServer;
using brkcall::sendRecord;
using brkcall::toVariantBool;
using Manager = IKoBkDrawingManager;

namespace {

// Minimum then maximum point.
struct Extents {
    KoGePoint3d minimum;
    KoGePoint3d maximum;
};

// The order of the two reads is the order of the points in the reply; reversing it would swap the
// corners without any error. Both extents replies, from createViewShadedImage and getModelBBox,
// are decoded through this function.
void readExtents(kobk::ByteCursor& cursor, Extents& extents) {
    kobk::readPoint(cursor, extents.minimum);
    kobk::readPoint(cursor, extents.maximum);
}

// An extents reply; no array or an empty one keeps the success and the
// points (kBrkNoReply).
HRESULT readExtentsReply(HRESULT called, const VARIANT& reply, KoGePoint3d* minimum,
                         KoGePoint3d* maximum) {
    // The local starts from the caller's points, so a part that is not read would be written back
    // unchanged. A null pointer gets a default point instead, which lets the reader fill a
    // complete record even if the caller wants one corner only.
    Extents extents{minimum ? *minimum : KoGePoint3d(), maximum ? *maximum : KoGePoint3d()};
    const HRESULT hr = brkcall::readIntoKeepingEmpty(called, reply, extents, readExtents);
    // kBrkNoReply is a success code, so SUCCEEDED alone would not tell an empty reply from one
    // that carried points. Both corners are written only after the whole record has been read, so
    // the caller does not end up with one new corner and one old.
    if (SUCCEEDED(hr) && hr != kBrkNoReply) {
        if (minimum)
            *minimum = extents.minimum;
        if (maximum)
            *maximum = extents.maximum;
    }
    return hr;
}

} // namespace

// sendRecord takes the record and hands its VARIANT form to the lambda, which makes the actual
// server call. The newView pointer goes to that call directly, with no local in between, so this
// method neither sets nor clears it when something fails.
HRESULT BrkDrawingManagerCOM::addBaseView(std::uint32_t doc, std::uint32_t sheet,
                                          const kobk::ViewData& data, std::uint64_t* newView,
                                          void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(data,
                          [&](const VARIANT* v) { return m.addBaseView(doc, sheet, v, newView); });
    });
}

// The record is decoded straight into data, without the local copy that getViewCenterPoint uses.
// After a failure the contents of data should therefore not be relied on; a caller that needs the
// old values must keep its own copy.
HRESULT BrkDrawingManagerCOM::getDrawingViewDataById(std::uint32_t doc, std::uint64_t view,
                                                     bool flag, kobk::ViewData& data,
                                                     void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getDrawingViewDataById(doc, view, toVariantBool(flag), reply.put());
        // The result of the call is not tested here but passed to readInto along with the reply,
        // and what readInto returns is the result of the method.
        return brkcall::readInto(hr, reply.value(), data, kobk::readViewData);
    });
}

HRESULT BrkDrawingManagerCOM::addProjectedView(std::uint32_t doc, std::uint64_t parent,
                                               std::int32_t zone, const KoGePoint3d& position,
                                               std::uint64_t* newView, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(position, [&](const VARIANT* v) {
            return m.addProjectedView(doc, parent, zone, v, newView);
        });
    });
}

// The output is written whether or not the call succeeded, so a caller that ignores the HRESULT
// cannot tell the state of the view from a failed query. A null dirty skips only the write.
HRESULT BrkDrawingManagerCOM::isViewDirty(std::uint32_t doc, std::uint64_t view, bool* dirty,
                                          void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isViewDirty(doc, view, value.put());
        if (dirty)
            *dirty = value.exact(); // also when the call failed
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::setViewDirty(std::uint32_t doc, std::uint64_t view, bool dirty,
                                           void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.setViewDirty(doc, view, toVariantBool(dirty)); });
}

// The whole list travels as one record in a single server call, not one call per view, so there is
// one HRESULT for all of them. An empty list gets no special treatment here and is sent like any
// other.
HRESULT BrkDrawingManagerCOM::updateView(std::uint32_t doc, const kobk::IdList& views,
                                         void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(views, [&](const VARIANT* v) { return m.updateView(doc, v); });
    });
}

// As with isViewDirty, resolved is overwritten on failure as well, so check the HRESULT first.
HRESULT BrkDrawingManagerCOM::isDrawingViewResolved(std::uint32_t doc, std::uint64_t view,
                                                    bool* resolved, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isDrawingViewResolved(doc, view, value.put());
        if (resolved)
            *resolved = value.exact(); // also when the call failed
        return hr;
    });
}

// Fails at once without contacting the server or using the cookie, so the answer is the same
// whether or not a server is running.
HRESULT BrkDrawingManagerCOM::unsupportedOperation(void*) {
    return E_FAIL;
}

HRESULT BrkDrawingManagerCOM::editView(std::uint32_t doc, std::uint64_t view,
                                       const kobk::ViewData& data, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(data, [&](const VARIANT* v) { return m.editView(doc, view, v); });
    });
}

HRESULT BrkDrawingManagerCOM::breakViewAlignment(std::uint32_t doc, std::uint64_t view,
                                                 void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.breakViewAlignment(doc, view); });
}

HRESULT BrkDrawingManagerCOM::createViewAlignment(std::uint32_t doc, std::uint64_t view,
                                                  std::uint64_t other, bool flag, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return m.createViewAlignment(doc, view, other, toVariantBool(flag));
    });
}

// The position is a pointer and may be null, which is why it is packed by hand and not through
// sendRecord. A null position is reported as a failure and does not reach the server.
HRESULT BrkDrawingManagerCOM::moveView(std::uint32_t doc, std::uint64_t view,
                                       const KoGePoint2d* position, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant point;
        // Marking the cursor as failed is how the lambda, which returns nothing, tells packWith
        // that there was no point to write. Without it a null position would look like a record
        // that was packed with no content.
        const HRESULT packed = point.packWith([&](kobk::ByteCursor& c) {
            if (position)
                kobk::writePoint2d(c, *position);
            else
                c.setFailed();
        });
        return FAILED(packed) ? packed : m.moveView(doc, view, point.get());
    });
}

// The angle is passed on unchanged: no unit conversion takes place here and it is not reduced to
// one turn, so the caller must supply it in the form the server expects.
HRESULT BrkDrawingManagerCOM::rotateView(std::uint32_t doc, std::uint64_t view, double angle,
                                         void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.rotateView(doc, view, angle); });
}

// Success and failure fill different outputs: the two points come from a successful call, the
// message from a failed one. Each of these three pointers may be null.
HRESULT BrkDrawingManagerCOM::createViewShadedImage(std::uint32_t doc, std::uint64_t view,
                                                    std::uint32_t colour, std::int32_t resolution,
                                                    KoString imageFile, KoGePoint3d* minimum,
                                                    KoGePoint3d* maximum, KoString* message,
                                                    void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::InBstr file(imageFile);
        if (!file.made())
            return E_OUTOFMEMORY;
        brkcall::CallVariant reply;
        brkcall::OutBstr text;
        const HRESULT hr = m.createViewShadedImage(doc, view, colour, resolution, file.get(),
                                                   reply.put(), text.put());
        // The message is stored only on this path. After a success it still holds whatever the
        // caller had in it, so it cannot be used as a sign of an error; the HRESULT decides.
        if (FAILED(hr)) {
            if (message)
                *message = text.text();
            return hr;
        }
        // The image call may succeed without returning any extents. The result is then kBrkNoReply
        // and both points keep their old values, so a caller that needs them must test for that
        // code as well as for failure.
        return readExtentsReply(hr, reply.value(), minimum, maximum);
    });
}

// The result of the call is handed to readExtentsReply, which touches the points only when a
// record was really read. A caller that passes uninitialised points must therefore check for
// kBrkNoReply before using them.
HRESULT BrkDrawingManagerCOM::getModelBBox(std::uint32_t doc, std::uint64_t view,
                                           KoGePoint3d* minimum, KoGePoint3d* maximum,
                                           void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getModelBBox(doc, view, reply.put());
        return readExtentsReply(hr, reply.value(), minimum, maximum);
    });
}

// Sends an orientation and one point, and gets back a whole camera as eye, target and up vector.
// Any of the three output pointers may be null if the caller does not need that part.
HRESULT BrkDrawingManagerCOM::setViewCameraInfo(std::uint32_t doc, std::uint64_t view,
                                                std::int32_t orientation, const KoGePoint3d& point,
                                                KoGePoint3d* eye, KoGePoint3d* target,
                                                KoGeVector3d* up, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant sent;
        const HRESULT packed =
            sent.packWith([&](kobk::ByteCursor& c) { kobk::writePoint(c, point); });
        // Stops before the server is called, so a point that cannot be packed does not change the
        // view's camera.
        if (FAILED(packed))
            return packed;
        brkcall::CallVariant reply;
        const HRESULT hr = m.setViewCameraInfo(doc, view, orientation, sent.get(), reply.put());
        if (FAILED(hr))
            return hr;
        // The camera is the answer: a success without it is a failure, and
        // an array without bytes keeps the success but reads nothing.
        const VARIANT& value = reply.value();
        if (!brkcall::hasReplyArray(value))
            return E_FAIL;
        // Each member starts from the caller's value, or from a default where the pointer is null.
        // The reader can then fill all three even when the caller asked only for, say, the eye.
        struct Camera {
            KoGePoint3d eye, target;
            KoGeVector3d up;
        } camera{eye ? *eye : KoGePoint3d(), target ? *target : KoGePoint3d(),
                 up ? *up : KoGeVector3d()};
        const HRESULT read =
            brkcall::readIntoKeepingEmpty(hr, value, camera, [](kobk::ByteCursor& c, Camera& out) {
                // The reads follow the layout of the record: eye, target, then up. None may be
                // skipped when its output is null, because each read moves the cursor on to the
                // next field.
                kobk::readPoint(c, out.eye);
                kobk::readPoint(c, out.target);
                kobk::readVector(c, out.up);
            });
        // An array without bytes ends up here as kBrkNoReply, which passes SUCCEEDED, and must not
        // count as a camera. The outputs are written after the full read, so eye, target and up
        // belong to the same reply.
        if (SUCCEEDED(read) && read != kBrkNoReply) {
            if (eye)
                *eye = camera.eye;
            if (target)
                *target = camera.target;
            if (up)
                *up = camera.up;
        }
        return read;
    });
}

// The parent view comes before the sheet here, while copyView takes the sheet before the view.
// Both are plain unsigned integers, so the compiler may accept them in the wrong order.
HRESULT BrkDrawingManagerCOM::addSectionView(std::uint32_t doc, std::uint64_t parent,
                                             std::uint32_t sheet, const kobk::ViewData& data,
                                             bool flag, std::uint64_t* newView, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(data, [&](const VARIANT* v) {
            return m.addSectionView(doc, parent, sheet, v, toVariantBool(flag), newView);
        });
    });
}

HRESULT BrkDrawingManagerCOM::editSectionView(std::uint32_t doc, std::uint64_t view,
                                              const kobk::ViewData& data, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(data, [&](const VARIANT* v) { return m.editSectionView(doc, view, v); });
    });
}

HRESULT BrkDrawingManagerCOM::activateSheet(std::uint32_t doc, std::uint32_t sheet,
                                            const kobk::IdList& views, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(views, [&](const VARIANT* v) { return m.activateSheet(doc, sheet, v); });
    });
}

// Two records go out in one call, the view data and its boundary points. sendRecord handles a
// single record, so both are packed by hand here.
HRESULT BrkDrawingManagerCOM::addDetailView(std::uint32_t doc, std::uint64_t parent,
                                            const kobk::ViewData& data,
                                            const kobk::PointList& boundary, std::uint64_t* newView,
                                            void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant record, points;
        HRESULT packed = record.pack(data);
        // The boundary is packed only if the view data was, so the first failure is the one
        // returned. The server is called only when both are ready, and no view is created from
        // half of the input.
        if (SUCCEEDED(packed))
            packed = points.pack(boundary);
        return FAILED(packed) ? packed
                              : m.addDetailView(doc, parent, record.get(), points.get(), newView);
    });
}

HRESULT BrkDrawingManagerCOM::editDetailView(std::uint32_t doc, std::uint64_t view,
                                             const kobk::ViewData& data, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(data, [&](const VARIANT* v) { return m.editDetailView(doc, view, v); });
    });
}

// A null boundary is not an error here, unlike a null position in moveView: it is sent as an empty
// list, and the server receives the call with the fence type and flag as usual.
HRESULT BrkDrawingManagerCOM::editDetailViewBoundary(std::uint32_t doc, std::uint64_t view,
                                                     const kobk::PointList* boundary,
                                                     std::int32_t fenceType, bool flag,
                                                     void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        // The conditional yields a temporary list, a copy when boundary is given, which lives
        // until sendRecord returns. Converting the fence type loses nothing, since a double holds
        // every 32-bit integer exactly: 3 arrives as 3.0.
        return sendRecord(boundary ? *boundary : kobk::PointList(), [&](const VARIANT* v) {
            // The fence type travels as a double.
            return m.editDetailViewBoundary(doc, view, v, static_cast<double>(fenceType),
                                            toVariantBool(flag));
        });
    });
}

HRESULT BrkDrawingManagerCOM::deleteView(std::uint32_t doc, std::uint64_t view, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.deleteView(doc, view); });
}

// Sheet ids have 32 bits and view ids 64. If the two were swapped, the view id would be cut to its
// low half: 0x100000005 would become 5 and name a different sheet.
HRESULT BrkDrawingManagerCOM::copyView(std::uint32_t doc, std::uint32_t sheet, std::uint64_t view,
                                       std::uint64_t* newView, void* cookie) {
    return callServer(*this, cookie,
                      [&](Manager& m) { return m.copyView(doc, sheet, view, newView); });
}

// The centre is sent as a 3D point, but getViewCenterPoint reads it back as a 2D one. The two
// records differ in layout, so the reader of one cannot serve the other.
HRESULT BrkDrawingManagerCOM::setViewCenterPoint(std::uint32_t doc, std::uint64_t view,
                                                 const KoGePoint3d& centre, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        return sendRecord(centre,
                          [&](const VARIANT* v) { return m.setViewCenterPoint(doc, view, v); });
    });
}

// The name is replaced only on success. With a null name the server is still asked, so the HRESULT
// can serve as a check on its own.
HRESULT BrkDrawingManagerCOM::getViewName(std::uint32_t doc, std::uint64_t view, KoString* name,
                                          void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBstr text;
        const HRESULT hr = m.getViewName(doc, view, text.put());
        if (SUCCEEDED(hr) && name)
            *name = text.text();
        return hr;
    });
}

HRESULT BrkDrawingManagerCOM::getViewCenterPoint(std::uint32_t doc, std::uint64_t view,
                                                 KoGePoint2d* centre, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::CallVariant reply;
        const HRESULT hr = m.getViewCenterPoint(doc, view, reply.put());
        // The point is decoded into a local and copied out only after a successful read, so a
        // damaged reply does not leave the caller with a new x and an old y. With a null centre
        // the reply is still decoded, and the result still shows whether it could be read.
        KoGePoint2d point = centre ? *centre : KoGePoint2d();
        const HRESULT read = brkcall::readInto(hr, reply.value(), point, kobk::readPoint2d);
        if (SUCCEEDED(read) && centre)
            *centre = point;
        return read;
    });
}

// A failed call also overwrites fromBase, so its value means something only together with a
// successful HRESULT.
HRESULT BrkDrawingManagerCOM::isViewScaleFromBase(std::uint32_t doc, std::uint64_t view,
                                                  bool* fromBase, void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) {
        brkcall::OutBool value;
        const HRESULT hr = m.isViewScaleFromBase(doc, view, value.put());
        if (fromBase)
            *fromBase = value.nonzero(); // also when the call failed
        return hr;
    });
}

// The scale pointer goes straight to the server call. Unlike getViewCenterPoint, there is no local
// that holds the value back when the call fails, so use the scale only after checking the result.
HRESULT BrkDrawingManagerCOM::getViewScale(std::uint32_t doc, std::uint64_t view, double* scale,
                                           void* cookie) {
    return callServer(*this, cookie, [&](Manager& m) { return m.getViewScale(doc, view, scale); });
}
