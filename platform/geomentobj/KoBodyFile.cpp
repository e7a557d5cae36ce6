/*
 * Turns a body's solid into BREP text and back, and uses that round trip to bring a body into the
 * numbering its file gives. Writing and reading run under the OpenCascade guard, which hands back
 * a status and a message. Each method works on locals and assigns its output as the last step.
 * Renumbering chains the two others and then carries the face attributes over, because the text
 * does not hold them.
 */
#include "geomentobj/KoBodyFile.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoGeometryFile.h"
#include "geomentobj/KoGeometrySolids.h"
#include "geomentobj/KoOcctGuard.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_FormatVersion.hxx>

#include <sstream>

namespace {
using KoKernel::Status;
} // namespace

KoModelFileResult KoBodyFile::toText(const KoModelBody& body, std::string& text) {
    if (!body.shape)
        return {Status::kUnsupported, 0, "body " + std::to_string(body.id) + " has no solid"};
    std::string message;
    std::string written;
    const Status status = koOcctGuarded(Status::kComputationFailed, message, [&] {
        std::ostringstream out;
        // No triangulation: the file is the exact solid, which is all a
        // reader computes with.
        BRepTools::Write(body.shape->solid, out, Standard_False, Standard_False,
                         TopTools_FormatVersion_CURRENT);
        // A stream that went bad reports nothing by itself, so its state is checked before the
        // text is taken.
        if (!out)
            return Status::kComputationFailed;
        written = std::move(out).str();
        return Status::kOk;
    });
    if (status != Status::kOk)
        return {status, 0, "body " + std::to_string(body.id) + ": " + message};
    text = std::move(written);
    return {};
}

KoModelFileResult KoBodyFile::fromText(std::string_view text, std::uint64_t id,
                                       KoModelBody& body) {
    // Checked first, so that an oversized text is neither copied into the stream nor parsed.
    if (text.size() > KoGeometryFile::kMaxBytes)
        return {Status::kTooLarge, 0,
                "a body file is larger than " + std::to_string(KoGeometryFile::kMaxBytes) +
                    " bytes"};
    std::vector<KoModelBody> read;
    std::string message;
    const Status status = koOcctGuarded(Status::kMalformedModel, message, [&] {
        std::istringstream in{std::string(text)};
        TopoDS_Shape shape;
        BRep_Builder builder;
        BRepTools::Read(shape, in, builder);
        // Unreadable text can leave the shape null without an exception, so the guard alone would
        // not notice it.
        if (shape.IsNull()) {
            message = "not a readable body file";
            return Status::kMalformedModel;
        }
        return koSolidBodies(shape, id, {}, read, message);
    });
    if (status != Status::kOk)
        return {status, 0, message};
    // The reader accepts a shape with several solids, for instance a cut body in pieces, but one
    // id can stand for only one body here.
    if (read.size() != 1)
        return {Status::kMalformedModel, 0, "a body file holds one solid"};
    read.front().geometryFile.clear();
    body = std::move(read.front());
    return {};
}

// The output may be the input object itself, as the body is last read before the final assignment.
KoModelFileResult KoBodyFile::renumbered(const KoModelBody& body, KoModelBody& out) {
    std::string text;
    // This also turns away a body without a shape, which the access to body.shape further down
    // relies on.
    if (KoModelFileResult written = toText(body, text); !written.ok())
        return written;
    KoModelBody read;
    if (KoModelFileResult back = fromText(text, body.id, read); !back.ok())
        return back;
    // The file keeps the solid's faces in their order, which is the order of
    // the shape's face map; the map says where each face sits in the body.
    const std::vector<std::int32_t>& numbers = body.shape->faceNumbers;
    // The attributes are matched by position, so a different face count would put them on the
    // wrong faces.
    if (numbers.size() != read.faces.size())
        return {Status::kComputationFailed, 0,
                "body " + std::to_string(body.id) + " lost faces in its file"};
    // With numbers {3, 1, 2} the first face read takes the attributes of body.faces[2], the second
    // those of body.faces[0].
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // A number of 0 becomes a huge index here, fails the range test and leaves that face
        // without attributes.
        const std::size_t from = static_cast<std::size_t>(numbers[i] - 1);
        if (from < body.faces.size())
            read.faces[i].attributes = body.faces[from].attributes;
    }
    out = std::move(read);
    return {};
}
