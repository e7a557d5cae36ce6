#include "geomentobj/KoGeometryFile.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoOcctGuard.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <string_view>

namespace {

using KoKernel::Status;

// The STEP translator keeps its settings in process-wide tables.
std::mutex gStepMutex;

void silenceLibraryMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    });
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first and last bytes of a file, enough to see its header and end.
bool ends(const std::filesystem::path& path, std::uintmax_t size, std::string& head,
          std::string& tail) {
    constexpr std::uintmax_t kSpan = 256;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    head.resize(static_cast<std::size_t>(std::min(size, kSpan)));
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    tail.resize(static_cast<std::size_t>(std::min(size, kSpan)));
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    return static_cast<bool>(in);
}

KoModelFileResult malformed(std::string message) {
    return {Status::kMalformedModel, 0, std::move(message)};
}

// Every edge of the solid bounds two faces, or one face twice along its seam.
bool closes(const TopoDS_Shape& solid, std::string& message) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndUniqueAncestors(solid, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    for (int i = 1; i <= facesOfEdges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdges.FindKey(i));
        const TopTools_ListOfShape& faces = facesOfEdges(i);
        if (BRep_Tool::Degenerated(edge) || faces.Extent() == 2)
            continue;
        if (faces.Extent() == 1 && BRep_Tool::IsClosed(edge, TopoDS::Face(faces.First())))
            continue;
        message = "edge " + std::to_string(i) + " bounds " + std::to_string(faces.Extent()) +
                  " faces: the solid does not close";
        return false;
    }
    return true;
}

Status readShape(const std::filesystem::path& path, bool step, TopoDS_Shape& shape,
                 std::string& message) {
    if (step) {
        const std::lock_guard lock(gStepMutex);
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
            message = "not a readable STEP file";
            return Status::kMalformedModel;
        }
        reader.TransferRoots();
        shape = reader.OneShape();
        return Status::kOk;
    }
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) {
        message = "not a readable BREP file";
        return Status::kMalformedModel;
    }
    return Status::kOk;
}

} // namespace

bool KoGeometryFile::isGeometryFile(const std::filesystem::path& path) {
    const std::string extension = lower(path.extension().string());
    return extension == ".step" || extension == ".stp" || extension == ".brep";
}

KoModelFileResult KoGeometryFile::read(const std::filesystem::path& path, std::uint64_t firstId,
                                       std::vector<KoModelBody>& bodies) {
    const std::string name = path.filename().string();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error))
        return {Status::kFileError, 0, "cannot open " + path.string()};
    if (size > kMaxBytes)
        return {Status::kTooLarge, 0,
                name + " is larger than " + std::to_string(kMaxBytes) + " bytes"};
    if (!isGeometryFile(path))
        return malformed(name + " is not a STEP or BREP file");
    const bool step = lower(path.extension().string()) != ".brep";
    std::string head, tail;
    if (!ends(path, size, head, tail))
        return {Status::kFileError, 0, "cannot read " + path.string()};
    if (step && (trimmed(head).rfind("ISO-10303-21;", 0) != 0 ||
                 !trimmed(tail).ends_with("END-ISO-10303-21;")))
        return malformed(name + " is not a whole STEP file");

    silenceLibraryMessages();
    std::vector<KoModelBody> read;
    std::string message;
    const Status status = koOcctGuarded(Status::kMalformedModel, message, [&] {
        TopoDS_Shape shape;
        if (const Status s = readShape(path, step, shape, message); s != Status::kOk)
            return s;
        const std::filesystem::path source = std::filesystem::absolute(path).lexically_normal();
        std::uint32_t index = 0;
        for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next(), ++index) {
            if (!closes(solids.Current(), message)) {
                message = "solid " + std::to_string(index + 1) + ": " + message;
                return Status::kOpenBody;
            }
            KoModelBody body;
            body.id = firstId + index;
            body.geometryFile = source;
            body.geometrySolid = index;
            const auto made =
                std::make_shared<const KoBodyShape>(KoBodyShape::numbered(solids.Current()));
            made->describe(body);
            body.shape = made;
            read.push_back(std::move(body));
        }
        if (read.empty()) {
            message = "holds no solid";
            return Status::kMalformedModel;
        }
        return Status::kOk;
    });
    if (status != Status::kOk)
        return {status, 0, name + ": " + message};
    std::move(read.begin(), read.end(), std::back_inserter(bodies));
    return {};
}
