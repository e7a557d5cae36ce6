/*
 * Turns a server document into the bytes of one file and back. image builds the document stream
 * and, when there are selection sets, a second stream, then closes with a checksum; save writes
 * those bytes to disk. open loads a file and hands its bytes to read, which checks size, checksum
 * and magic before it parses the streams into a fresh document, and moves that to the caller only
 * once everything has held. The streams carry no field names, so a writer and its reader must go
 * through the same fields in the same order.
 */
#include "ServerDocumentFile.h"

#include "ServerStatus.h"

#include "server/kobk/GeometryRecords.h"
#include "server/kobk/StringRecords.h"
#include "server/kobk/ViewRecords.h"
#include "win/Checksum.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace serverdocumentfile {

namespace {

constexpr std::uint32_t kMagic = 0x5244424Bu; // "KBDR"

void writeBytes(kobk::ByteCursor& out, const std::vector<std::uint8_t>& bytes) {
    out.write(static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes.data(), bytes.size());
}

bool readBytes(kobk::ByteCursor& in, std::vector<std::uint8_t>& bytes) {
    std::uint32_t size = 0;
    // The size comes from the file, so it is compared with the bytes left before the vector is
    // resized. Otherwise a few bytes of input could ask for up to 4 GB of memory.
    if (!in.read(size) || size > in.remaining()) {
        in.markTruncated();
        return false;
    }
    bytes.resize(size);
    return in.take(bytes.data(), size);
}

template <class T>
void writeIds(kobk::ByteCursor& out, const std::vector<T>& ids) {
    out.write(static_cast<std::uint32_t>(ids.size()));
    for (T id : ids)
        out.write(id);
}

template <class T>
void readIds(kobk::ByteCursor& in, std::vector<T>& ids) {
    std::uint32_t count = 0;
    // The product is taken in 64 bits: 0x20000000 ids of 8 bytes make 2^32 bytes, which would wrap
    // to 0 in 32 bits and pass the check. Only then is the vector sized.
    if (!in.read(count) || std::uint64_t{count} * sizeof(T) > in.remaining()) {
        in.markTruncated();
        return;
    }
    ids.resize(count);
    for (T& id : ids)
        in.read(id);
}

// The list of children is left out, as readDocumentStream rebuilds it from the parents with
// indexChildren.
void writeView(kobk::ByteCursor& out, const ServerView& view) {
    out.write(view.id);
    out.write(view.sheet);
    out.write(view.parent);
    kobk::writeViewData(out, view.data);
    out.write(static_cast<std::uint8_t>(view.dirty));
    out.write(view.alignedTo);
    out.write(static_cast<std::uint8_t>(view.alignmentFlag));
    out.write(static_cast<std::uint8_t>(view.cutterReversed));
    out.write(view.fenceType);
    out.write(static_cast<std::uint32_t>(view.boundary.size()));
    for (const KoGePoint3d& point : view.boundary)
        kobk::writePoint(out, point);
    out.write(static_cast<std::uint32_t>(view.sketches.size()));
    for (const auto& [id, sketch] : view.sketches) {
        out.write(id);
        writeBytes(out, sketch);
    }
    writeIds(out, view.hiddenLineBodies);
    out.write(static_cast<std::uint32_t>(view.participation.size()));
    for (const auto& [body, participation] : view.participation) {
        out.write(body);
        out.write(participation);
    }
    out.write(view.modelTime);
}

void readView(kobk::ByteCursor& in, ServerView& view) {
    // Flags are stored as whole bytes. They are read into these first and become bool at the end,
    // where any value but 0 counts as true.
    std::uint8_t dirty = 0, aligned = 0, reversed = 0;
    in.read(view.id);
    in.read(view.sheet);
    in.read(view.parent);
    kobk::readViewData(in, view.data);
    in.read(dirty);
    in.read(view.alignedTo);
    in.read(aligned);
    in.read(reversed);
    in.read(view.fenceType);
    std::uint32_t count = 0;
    in.read(count);
    // This count is not compared with the bytes left. The loop stops at the first failed read
    // instead, so a huge count in a short stream does not keep adding points.
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i)
        kobk::readPoint(in, view.boundary.emplace_back());
    // Set back to 0 first, so that the length of the list before cannot be taken for this one if
    // the read fails.
    in.read(count = 0);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        std::uint32_t id = 0;
        std::vector<std::uint8_t> sketch;
        in.read(id);
        readBytes(in, sketch);
        if (!view.sketches.emplace(id, std::move(sketch)).second)
            in.setFailed(); // the same sketch twice
    }
    readIds(in, view.hiddenLineBodies);
    in.read(count = 0);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        std::uint64_t body = 0;
        std::uint8_t participation = 0;
        in.read(body);
        in.read(participation);
        if (!view.participation.emplace(body, participation).second)
            in.setFailed();
    }
    in.read(view.modelTime);
    view.dirty = dirty != 0;
    view.alignmentFlag = aligned != 0;
    view.cutterReversed = reversed != 0;
}

// No view is its own ancestor: every parent chain ends, at a root (0) or at
// a parent no longer there (deleting a sheet leaves a view on another sheet
// with the id of its parent). Each chain is walked only as far as the first
// view already known to end, so each view is passed a bounded number of times.
bool hasAcyclicParents(const ServerDocument& d) {
    // A view is unseen until a walk reaches it, onPath while that walk goes on, and ends once its
    // chain is known to stop. With parents 2 to 1 and 1 to 0, the walk from 1 stops at 0, and the
    // walk from 2 stops at 1. With 4 to 5 and 5 to 4, the walk from 4 meets 4 again while it is
    // onPath, and the document is refused.
    enum class Mark { unseen, onPath, ends };
    std::map<std::uint64_t, Mark> marks;
    for (const auto& [id, view] : d.views)
        marks.emplace(id, Mark::unseen);
    std::vector<std::uint64_t> path;
    for (const auto& [id, view] : d.views) {
        path.clear();
        std::uint64_t at = id;
        for (;;) {
            const auto mark = marks.find(at);
            if (mark == marks.end() || mark->second == Mark::ends)
                break; // a root's parent (0), a parent no longer there, or a chain that ends
            if (mark->second == Mark::onPath)
                return false;
            mark->second = Mark::onPath;
            path.push_back(at);
            // at() finds its view here, because the marks were made from the ids of these same
            // views.
            at = d.views.at(at).parent;
        }
        // The walk came to an end, so each view passed on it ends as well, and later walks can
        // stop there.
        for (std::uint64_t passed : path)
            marks[passed] = Mark::ends;
    }
    return true;
}

// The next ids stay above every id in use, so nothing made later takes the
// id of what is stored.
bool isConsistent(const ServerDocument& d) {
    // An id of 0 is refused below for sheets, views and sketches, so their counters may not hand
    // it out. nextConstraint is signed, so negative values are refused with it.
    if (d.nextSheet == 0 || d.nextView == 0 || d.nextSketch == 0 || d.nextConstraint <= 0)
        return false;
    // The map is ordered, so its first and last keys are the lowest and highest ids and no loop is
    // needed. With nextSheet at 4, sheets 1 to 3 pass and a sheet 4 is refused.
    if (!d.sheets.empty() &&
        (d.sheets.begin()->first == 0 || d.sheets.rbegin()->first >= d.nextSheet))
        return false;
    if (!d.views.empty() && (d.views.begin()->first == 0 || d.views.rbegin()->first >= d.nextView))
        return false;
    // Sketches are kept per view but numbered by one counter of the document, so each view's
    // highest sketch id is held against the same nextSketch.
    for (const auto& [id, view] : d.views)
        if (!view.sketches.empty() &&
            (view.sketches.begin()->first == 0 || view.sketches.rbegin()->first >= d.nextSketch))
            return false;
    return hasAcyclicParents(d);
}

// The document's id and its dirty flag are not written: openCachedDrawingDoc gives a new id and
// clears the flag. The selection sets go into a stream of their own.
std::vector<std::uint8_t> documentStream(const ServerDocument& d) {
    kobk::ByteCursor out;
    kobk::writeString(out, d.name);
    out.write(d.version);
    out.write(d.revision);
    out.write(static_cast<std::uint8_t>(d.hostDrawing));
    out.write(static_cast<std::uint8_t>(d.manualUpdate));
    out.write(d.standard);
    out.write(d.activeSheet);
    out.write(d.nextSheet);
    out.write(d.nextView);
    out.write(d.nextSketch);
    out.write(d.nextConstraint);
    kobk::writeString(out, d.bodyFile);
    kobk::writeString(out, d.occurrenceInfo);
    out.write(static_cast<std::uint32_t>(d.sheets.size()));
    for (const auto& [id, name] : d.sheets) {
        out.write(id);
        kobk::writeString(out, name);
    }
    out.write(static_cast<std::uint32_t>(d.views.size()));
    for (const auto& [id, view] : d.views)
        writeView(out, view);
    return std::vector<std::uint8_t>(out.data(), out.data() + out.size());
}

// Fills the document as it goes, even when the stream turns out to be wrong, so the caller must
// pass one that it can throw away. The single reads are not checked; failed() is looked at in the
// loops and at the end.
bool readDocumentStream(const std::vector<std::uint8_t>& bytes, ServerDocument& d) {
    kobk::ByteCursor in(bytes.data(), bytes.size());
    std::uint8_t host = 0, manual = 0;
    kobk::readString(in, d.name);
    in.read(d.version);
    in.read(d.revision);
    in.read(host);
    in.read(manual);
    in.read(d.standard);
    in.read(d.activeSheet);
    in.read(d.nextSheet);
    in.read(d.nextView);
    in.read(d.nextSketch);
    in.read(d.nextConstraint);
    kobk::readString(in, d.bodyFile);
    kobk::readString(in, d.occurrenceInfo);
    std::uint32_t count = 0;
    in.read(count);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        std::uint32_t id = 0;
        std::wstring name;
        in.read(id);
        kobk::readString(in, name);
        if (!d.sheets.emplace(id, std::move(name)).second)
            in.setFailed();
    }
    in.read(count = 0);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        ServerView view;
        readView(in, view);
        const std::uint64_t id = view.id;
        if (!d.views.emplace(id, std::move(view)).second)
            in.setFailed(); // a second view would silently replace the first
    }
    d.hostDrawing = host != 0;
    d.manualUpdate = manual != 0;
    // Bytes left over are refused just as missing ones are. The children are linked only after the
    // parents have been found to be free of circles.
    if (in.failed() || in.remaining() != 0 || !isConsistent(d))
        return false;
    d.indexChildren();
    return true;
}

// The selection sets: a count, then per set its handle and its objects'.
std::vector<std::uint8_t> selectionSetsStream(const ServerDocument& d) {
    kobk::ByteCursor out;
    out.write(static_cast<std::uint32_t>(d.selectionSets.size()));
    for (const auto& [handle, objects] : d.selectionSets) {
        out.write(handle);
        writeIds(out, objects);
    }
    return std::vector<std::uint8_t>(out.data(), out.data() + out.size());
}

bool readSelectionSets(const std::vector<std::uint8_t>& bytes, ServerDocument& d) {
    kobk::ByteCursor in(bytes.data(), bytes.size());
    std::uint32_t count = 0;
    in.read(count);
    for (std::uint32_t i = 0; i < count && !in.failed(); ++i) {
        std::uint64_t handle = 0;
        kobk::IdList objects;
        in.read(handle);
        readIds(in, objects);
        if (!d.selectionSets.emplace(handle, std::move(objects)).second)
            in.setFailed(); // the same set twice
    }
    // The sets must use up the stream exactly, neither running short nor leaving bytes behind.
    return !in.failed() && in.remaining() == 0;
}

bool readRedirections(const std::vector<std::uint8_t>& bytes, std::wstring& text) {
    kobk::ByteCursor in(bytes.data(), bytes.size());
    std::uint32_t size = 0;
    // The size counts bytes, not characters, and must cover the rest of the stream exactly. It has
    // to be even because each UTF-16 unit takes two: a size of 6 gives 3 units.
    if (!in.read(size) || size != in.remaining() || size % 2 != 0)
        return false;
    std::u16string units(size / 2, u'\0');
    for (char16_t& unit : units)
        in.read(unit);
    text = win::fromUtf16(units);
    return true;
}

} // namespace

std::vector<std::uint8_t> image(const ServerDocument& document) {
    kobk::ByteCursor out;
    out.write(kMagic);
    // A document without selection sets has no stream of them.
    const bool sets = !document.selectionSets.empty();
    // Must agree with the number of streams written below, since read takes exactly that many and
    // refuses a file with bytes left after them.
    out.write(std::uint32_t{sets ? 2u : 1u});
    kobk::writeString(out, L"Document");
    writeBytes(out, documentStream(document));
    if (sets) {
        kobk::writeString(out, L"SelectionSets");
        writeBytes(out, selectionSetsStream(document));
    }
    // The sum is computed before it is appended, so it covers the magic, the count and the streams
    // but not itself.
    out.write(win::fnv1a(out.data(), out.size()));
    return std::vector<std::uint8_t>(out.data(), out.data() + out.size());
}

HRESULT save(const ServerDocument& document, const std::wstring& path) {
    const std::vector<std::uint8_t> bytes = image(document);
    std::ofstream file(win::toUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // An ofstream that could not open its file is already in a failed state and skips the write,
    // so this one check covers the opening too.
    return file.good() ? S_OK : E_FAIL;
}

HRESULT open(const std::wstring& path, ServerDocument& document) {
    std::vector<std::uint8_t> bytes;
    if (!win::readFileBounded(win::toUtf8(path), kMaxFileBytes, bytes)) {
        // The bounded read gives one answer for every failure, so the file is opened once more to
        // tell them apart: one that opens is refused as invalid, one that does not is reported as
        // impossible to open.
        std::ifstream probe(win::toUtf8(path), std::ios::binary);
        return probe ? serverstatus::kInvalidInputFile : serverstatus::kSourceCannotOpen;
    }
    return read(bytes, document);
}

HRESULT read(const std::vector<std::uint8_t>& bytes, ServerDocument& document) {
    // The upper limit is tested here as well because bytes may be passed in without going through
    // open. The lower one keeps the subtraction below from wrapping around.
    if (bytes.size() < sizeof(std::uint32_t) || bytes.size() > kMaxFileBytes)
        return serverstatus::kInvalidInputFile;
    // The last four bytes are the checksum and the rest is the body. In a file of 100 bytes the
    // body is 96 long and the sum starts at offset 96.
    const std::size_t body = bytes.size() - sizeof(std::uint32_t);
    kobk::ByteCursor sum(bytes.data() + body, sizeof(std::uint32_t));
    std::uint32_t stored = 0;
    if (!sum.read(stored) || stored != win::fnv1a(bytes.data(), body))
        return serverstatus::kInvalidInputFile;
    kobk::ByteCursor in(bytes.data(), body);
    std::uint32_t magic = 0, streams = 0;
    if (!in.read(magic) || magic != kMagic || !in.read(streams))
        return serverstatus::kInvalidInputFile;
    ServerDocument read;
    bool hasDocument = false;
    bool hasSets = false;
    // Streams are known by name, so their order does not matter. One with an unknown name, or a
    // second one named Document or SelectionSets, is read past without being parsed, while a later
    // Redirections replaces the text of an earlier one.
    for (std::uint32_t i = 0; i < streams; ++i) {
        std::wstring name;
        std::vector<std::uint8_t> stream;
        kobk::readString(in, name);
        // A stream count higher than what the file holds ends the loop here, when no further size
        // can be read.
        if (!readBytes(in, stream))
            return serverstatus::kInvalidInputFile;
        if (name == L"Document" && !hasDocument) {
            if (!readDocumentStream(stream, read))
                return serverstatus::kInvalidInputFile;
            hasDocument = true;
        } else if (name == L"Redirections" && !readRedirections(stream, read.redirections)) {
            return serverstatus::kInvalidInputFile;
        } else if (name == L"SelectionSets" && !hasSets) {
            if (!readSelectionSets(stream, read))
                return serverstatus::kInvalidInputFile;
            hasSets = true;
        }
    }
    if (!hasDocument || in.failed() || in.remaining() != 0)
        return serverstatus::kInvalidInputFile;
    document = std::move(read);
    return S_OK;
}

} // namespace serverdocumentfile
