/*
 * Turns a STEP or BREP file into bodies. The cheap checks come first: existence, size, extension,
 * and for STEP the first and last bytes. Parsing and splitting into solids then run under
 * koOcctGuarded, because the library may throw. The bodies gather in a local vector and are
 * appended to the caller's only on success.
 */
#include "geomentobj/KoGeometryFile.h"

#include "geomentobj/KoGeometrySolids.h"
#include "geomentobj/KoOcctGuard.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Reader.hxx>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <mutex>
#include <string_view>

namespace {

using KoKernel::Status;

// The STEP translator keeps its settings in process-wide tables.
std::mutex gStepMutex;

// The printers belong to the process-wide messenger, so removing them once is enough; call_once
// makes a concurrent first read wait until that is done.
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

// The result points into the argument's characters and must not outlive them.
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
    // For a file of 1000 bytes the head is bytes 0 to 255 and the tail 744 to 999; a file of 100
    // bytes comes back whole in both.
    constexpr std::uintmax_t kSpan = 256;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    head.resize(static_cast<std::size_t>(std::min(size, kSpan)));
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    tail.resize(static_cast<std::size_t>(std::min(size, kSpan)));
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // The stream keeps an earlier failure, so this one test covers both reads and the seek, also
    // for a file that became shorter after its size was taken.
    return static_cast<bool>(in);
}

KoModelFileResult malformed(std::string message) {
    return {Status::kMalformedModel, 0, std::move(message)};
}

Status readShape(const std::filesystem::path& path, bool step, TopoDS_Shape& shape,
                 std::string& message) {
    if (step) {
        // Declared before the reader and so released after the reader is destroyed; the lock
        // covers the transfer as well as the parsing.
        const std::lock_guard lock(gStepMutex);
        STEPControl_Reader reader;
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
            message = "not a readable STEP file";
            return Status::kMalformedModel;
        }
        // Roots that yield no solid are not reported here; koSolidBodies then finds nothing and
        // gives its own message.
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
    // The limit itself is allowed: 268435456 bytes are read, one more is refused.
    if (size > kMaxBytes)
        return {Status::kTooLarge, 0,
                name + " is larger than " + std::to_string(kMaxBytes) + " bytes"};
    if (!isGeometryFile(path))
        return malformed(name + " is not a STEP or BREP file");
    // isGeometryFile has let only three extensions through, so whatever is not .brep is STEP.
    const bool step = lower(path.extension().string()) != ".brep";
    std::string head, tail;
    if (!ends(path, size, head, tail))
        return {Status::kFileError, 0, "cannot read " + path.string()};
    // White space around the markers is ignored, so a line break after the last line does no harm,
    // as long as the marker lies within the bytes that ends fetched. A BREP file gets no such
    // check and is left to its parser.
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
        // Made absolute so that the source kept in each body does not depend on the working
        // directory later.
        const std::filesystem::path source = std::filesystem::absolute(path).lexically_normal();
        return koSolidBodies(shape, firstId, source, read, message);
    });
    if (status != Status::kOk)
        return {status, 0, name + ": " + message};
    std::move(read.begin(), read.end(), std::back_inserter(bodies));
    return {};
}
