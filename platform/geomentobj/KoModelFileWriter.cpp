/*
 * Builds the text of a model one statement at a time in a ModelText, then proves it by reading it
 * back before anyone gets it. toText refuses line breaks first, writes the header, the
 * representation lists and the bodies in order, and passes the result through KoModelFileReader.
 * Bodies with a geometry file are grouped into runs, one statement a run, and the others are
 * written out in full. writeFile opens its target only once toText has succeeded.
 */
#include "geomentobj/KoModelFileWriter.h"

#include "win/Utf16.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace {

// Collects the text and puts the spaces between words, so callers chain words and numbers and need
// only end each line with endLine().
class ModelText {
public:
    ModelText& word(std::string_view text) {
        separate();
        mText += text;
        return *this;
    }
    // Escaping byte by byte is sound because in UTF-8 neither a quote nor a backslash occurs
    // inside a multi-byte character. The name 5" A comes out as "5\" A".
    ModelText& name(const std::wstring& value) {
        separate();
        mText += '"';
        for (const char c : win::toUtf8(value)) {
            if (c == '"' || c == '\\')
                mText += '\\';
            mText += c;
        }
        mText += '"';
        return *this;
    }
    template <class Number>
    ModelText& number(Number value) {
        // Without a precision, std::to_chars gives the shortest text that parses back to the same
        // double and ignores the locale: 0.1 is written as 0.1. That takes at most 24 characters
        // for a double, so the buffer cannot run out.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return word(std::string_view(buffer, result.ptr - buffer));
    }
    ModelText& point(double x, double y, double z) { return number(x).number(y).number(z); }
    void endLine() {
        mText += '\n';
        mLineStart = true;
    }
    const std::string& text() const { return mText; }

private:
    void separate() {
        if (!mLineStart)
            mText += ' ';
        mLineStart = false;
    }

    std::string mText;
    bool mLineStart = true;
};

void writeList(ModelText& out, std::string_view keyword, const KoRepresentationList& list) {
    for (const std::wstring& name : list.names) {
        out.word(keyword).name(name);
        // An empty 'active' means that no name is active; without this test an empty name in the
        // list would match it.
        if (!list.active.empty() && name == list.active)
            out.word("active");
        out.endLine();
    }
}

// Bodies from one geometry file, in the file's order from its first solid,
// numbered on from the first: what one geometry statement reads back.
std::size_t geometryRun(const std::vector<KoModelBody>& bodies, std::size_t first) {
    // geometrySolid must equal the distance from the first body, so it counts from 0. Bodies 5, 6
    // and 7 with solids 0, 1 and 2 of one file form one run; if the last had id 9 it would start a
    // run of its own. The same file listed twice also splits, since its second solid 0 does not
    // match the distance.
    std::size_t end = first + 1;
    while (end < bodies.size() && bodies[end].geometryFile == bodies[first].geometryFile &&
           bodies[end].geometrySolid == end - first &&
           bodies[end].id == bodies[first].id + (end - first))
        ++end;
    return end;
}

std::wstring geometryPath(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // The relative path is worked out from the text alone, without touching the disk: /a/c/x.step
    // seen from /a/b gives ../c/x.step. Where no relative path exists, as between two drives, the
    // file's path is kept.
    return win::fromUtf8((folder.empty() ? file : file.lexically_proximate(folder)).string());
}

void writeAttribute(ModelText& out, const KoFaceAttribute& attribute) {
    out.name(attribute.name);
    for (const std::int32_t value : attribute.values)
        out.number(value);
    out.endLine();
}

// The attributes of the faces of a body read from a geometry file.
void writeFaceAttributes(ModelText& out, const KoModelBody& body) {
    for (std::size_t k = 0; k < body.faces.size(); ++k)
        for (const KoFaceAttribute& a : body.faces[k].attributes) {
            // Faces are numbered from 1 in the text but from 0 in the vector.
            out.word("face-attribute").number(body.id).number(k + 1);
            writeAttribute(out, a);
        }
}

// Vertices come before edges and edges before faces, because a statement may name only what was
// stated before it. Loops and attributes carry no face number; they belong to the last face
// written.
void writeBody(ModelText& out, const KoModelBody& body) {
    out.word("body").number(body.id).endLine();
    for (const KoModelVertex& v : body.vertices)
        out.word("vertex").number(v.id).point(v.point.x, v.point.y, v.point.z).endLine();
    for (const KoModelEdge& e : body.edges) {
        const bool arc = e.shape == KoModelEdgeShape::kArc;
        out.word(arc ? "arc" : "line").number(e.id).number(e.startVertex).number(e.endVertex);
        if (arc)
            out.point(e.arcCenter.x, e.arcCenter.y, e.arcCenter.z)
                .point(e.arcNormal.x, e.arcNormal.y, e.arcNormal.z);
        out.endLine();
    }
    for (const KoModelFace& f : body.faces) {
        out.word("face").point(f.normal.x, f.normal.y, f.normal.z).endLine();
        for (const auto& loop : f.loops) {
            out.word("loop");
            for (const std::int32_t edgeId : loop)
                out.number(edgeId);
            out.endLine();
        }
        for (const KoFaceAttribute& a : f.attributes) {
            out.word("attribute");
            writeAttribute(out, a);
        }
    }
    out.word("end").endLine();
}

// A statement ends with its line and the quoting has no escape for a line break, so a break in a
// name would cut its statement in two.
bool hasLineBreak(const KoModelFile& model) {
    const auto breaks = [](const std::wstring& s) {
        return s.find_first_of(L"\r\n") != std::wstring::npos;
    };
    const auto& r = model.representations;
    for (const KoRepresentationList* list :
         {&r.designViews, &r.positionalReps, &r.levelsOfDetail, &r.presentationViews, &r.members})
        for (const std::wstring& name : list->names)
            if (breaks(name))
                return true;
    for (const std::wstring& name : r.weldInstances)
        if (breaks(name))
            return true;
    for (const KoModelBody& body : model.bodies) {
        if (breaks(win::fromUtf8(body.geometryFile.string())))
            return true;
        for (const KoModelFace& face : body.faces)
            for (const KoFaceAttribute& a : face.attributes)
                if (breaks(a.name))
                    return true;
    }
    return breaks(model.thumbnail);
}

} // namespace

KoModelFileResult KoModelFileWriter::toText(const KoModelFile& model, std::string& text,
                                            const std::filesystem::path& folder) {
    if (hasLineBreak(model))
        return {KoKernel::Status::kUnsupported, 0, "a name holds a line break"};
    ModelText out;
    out.word("komodel").number(1).endLine();
    out.word("kind").word(koModelFileKindName(model.kind)).endLine();
    if (model.hasFlatPattern)
        out.word("flat-pattern").endLine();
    if (!model.thumbnail.empty())
        out.word("thumbnail").name(model.thumbnail).endLine();
    const auto& r = model.representations;
    writeList(out, "design-view", r.designViews);
    writeList(out, "positional-rep", r.positionalReps);
    writeList(out, "level-of-detail", r.levelsOfDetail);
    writeList(out, "presentation-view", r.presentationViews);
    writeList(out, "member", r.members);
    for (const std::wstring& name : r.weldInstances)
        out.word("weld-instance").name(name).endLine();
    // Made absolute and normal because geometryPath compares paths element by element as text,
    // where a "." or ".." would count as a folder name.
    const std::filesystem::path base = folder.empty()
                                           ? std::filesystem::path()
                                           : std::filesystem::absolute(folder).lexically_normal();
    // The index moves inside the loop: by one for an inline body, by a whole run for a geometry
    // statement.
    for (std::size_t i = 0; i < model.bodies.size();) {
        const KoModelBody& body = model.bodies[i];
        if (body.geometryFile.empty()) {
            writeBody(out, body);
            ++i;
            continue;
        }
        // Only the first id is stated, as the reader numbers the rest of the run on from it. The
        // face attributes must follow, since they name bodies that are already read.
        out.word("geometry").name(geometryPath(body.geometryFile, base)).number(body.id).endLine();
        const std::size_t end = geometryRun(model.bodies, i);
        for (; i < end; ++i)
            writeFaceAttributes(out, model.bodies[i]);
    }
    // Zero stands for no stated version and is not a value the format accepts.
    if (model.bodyVersion != 0)
        out.word("body-version").number(model.bodyVersion).endLine();

    // Only what reads back as the same model is handed out.
    KoModelFile reread;
    // The reader needs some folder before a text may name geometry files. Without a base the paths
    // stand as they are, and joining an absolute path to the root leaves it unchanged.
    KoModelFileResult check = KoModelFileReader::readText(
        out.text(), reread, base.empty() ? std::filesystem::current_path().root_path() : base);
    if (!check.ok())
        return {KoKernel::Status::kUnsupported, 0, "the model cannot be written: " + check.message};
    if (!(reread == model))
        return {KoKernel::Status::kUnsupported, 0, "the model does not read back as written"};
    // Assigned last, so the caller's string keeps its old content on every refusal.
    text = out.text();
    return {};
}

KoModelFileResult KoModelFileWriter::writeFile(const std::filesystem::path& path,
                                               const KoModelFile& model) {
    std::string text;
    KoModelFileResult result = toText(model, text, std::filesystem::absolute(path).parent_path());
    if (!result.ok())
        return result;
    // Opening truncates the file, so it has to wait until the text is complete; a refused model
    // leaves an existing file as it was. Binary mode keeps '\n' as a single byte on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Flushing here brings out a failure of the buffered write, which the destructor would
    // swallow.
    if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())).flush())
        return {KoKernel::Status::kFileError, 0, "cannot write " + path.string()};
    return {};
}
