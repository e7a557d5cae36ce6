#pragma once
// Edits of host views pushed into the server drawing document, one server
// edit each: add a base, section or detail view, copy a sheet, move, rotate
// or align a view, and write the drawing standard. The requests call them
// inside their transactions.
//
// Centres are held in host drawing units and sent in server units; a child
// view (section, detail) is placed by its offset from its parent, and its cut
// geometry goes in the parent's server view space. What is sent is always a
// converted copy: the caller's view info and curves are never changed, not
// even for the duration of a call. Failures answer E_FAIL unless a function
// says otherwise; the drawing manager has recorded its own failure first.

#include "kodb/KoDbObjectId.h"
#include "kout/KoArray.h"
#include "win/WinTypes.h"

#include <cstdint>

class IKoCvBdrWrapper;
class KoDbViewRepInfo;
class KoGeCurve3d;
struct KoDbViewRepStandardInfo;

class BdrRequestsHelper {
public:
    using Curves = KoArray<KoGeCurve3d*>;
    using Tags = KoArray<std::int32_t>;

    // A base view of the info on its layout's server sheet, which is found or
    // made when the info has none (the info then takes it). The new server
    // view comes back in viewId (0 on failure). E_POINTER without an info or
    // a wrapper.
    static HRESULT addBaseView(KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                               std::uint64_t& viewId);
    // A section view of the info's parent, cut along the curves (host model
    // space), which become a view sketch of the parent with their tags.
    // E_POINTER without an info or a wrapper.
    static HRESULT addSectionView(const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                  const Curves& curves, const Tags& vertexTags,
                                  const Tags& edgeTags, std::uint64_t& viewId);
    // A detail view of the info's parent inside the boundary (a circle, or a
    // rectangle of four segments, in host model space). E_POINTER without an
    // info or a wrapper.
    static HRESULT addDetailView(const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                 const Curves& boundary, std::uint64_t& viewId);

    // After the host copied a layout with its view reps, which still name the
    // source sheet's server views: a new server sheet for the layout with a
    // copy of every view of the source sheet, the layout's view reps pointed
    // at the copies and mapped. Any copy that fails fails the whole.
    static HRESULT copySheet(std::uint32_t sourceSheetId, const KoDbObjectId& newLayoutId,
                             std::uint32_t& newSheetId);

    // The view's server view moves to the centre (host units).
    static HRESULT moveView(const KoDbObjectId& viewRepId, double x, double y);
    // The server view turns to the view rep's rotation angle; the blocks the
    // server streams for it and its dependants update their view reps.
    static HRESULT rotateView(const KoDbObjectId& viewRepId);
    static HRESULT breakViewAlignment(const KoDbObjectId& viewRepId);
    // Aligns the view to its parent again, level with it when it lies beside it.
    static HRESULT createViewAlignment(const KoDbObjectId& viewRepId);

    // Writes the drawing standard as the server's view standard word, marked
    // current and with the present automatic-update state. E_POINTER without a
    // document or standard; E_FAIL (with its record) when the server refuses.
    static HRESULT setViewStandardSetting(std::uint32_t documentId,
                                          const KoDbViewRepStandardInfo* standard);
};
