/*
 * Turns a model's text, or a geometry file on its own, into a KoModelFile. readFile hands geometry
 * files to KoGeometryFile and passes the bytes of other files to readText, which cuts them into
 * lines, splits each line into tokens and feeds them to a ModelParser one statement at a time. The
 * parser keeps the state between lines: the header seen, the body that is open, the ids in use.
 * Faults travel as a thrown ParseError and become a result with a line number in readText. The
 * model is built inside the parser and moved to the caller at the end, so a failed read leaves the
 * caller's model as it was.
 */
#include "geomentobj/KoModelFileReader.h"

#include "geomentobj/KoGeometryFile.h"
#include "geomentobj/KoSolidBuilder.h"
#include "win/Utf16.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A plain length for directions, line ends and radii; checkArc scales it with the radius for large
// arcs.
constexpr double kTolerance = 1e-6;

struct ParseError {
    std::string message;
    // Faults in the text itself keep this default; geometry files and solid building put their own
    // status here.
    KoKernel::Status status = KoKernel::Status::kMalformedModel;
    // The line at fault when it is not the statement being read.
    int line = 0;
};

struct Token {
    std::string text;
    // Lets later checks tell the name "active" from the keyword active, and lets an empty name
    // exist as a token, which a bare word cannot be.
    bool quoted = false;
};

// Splits a line at blanks, keeping quoted names whole and without their quotes. For example,
// member "A \"1\"" active gives three tokens: member, the quoted name A "1", and active.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The text is cut at '\n' alone, so the '\r' of a Windows line end arrives here and counts
        // as a blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token token;
        if (c == '"') {
            token.quoted = true;
            for (++i;; ++i) {
                if (i >= line.size())
                    throw ParseError{"unterminated name"};
                if (line[i] == '"')
                    break;
                if (line[i] == '\\') {
                    // A backslash may stand only before a quote or another backslash, so a path
                    // written with backslashes must double each one.
                    if (++i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ParseError{"bad escape in a name"};
                }
                token.text += line[i];
            }
            ++i;
            // The closing quote must be followed by a blank or the line's end; otherwise "a"b
            // would quietly become two tokens.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw ParseError{"a name runs into the next word"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"')
                    throw ParseError{"a quote inside a word"};
                token.text += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The words of one statement after its keyword, taken in order.
class Arguments {
public:
    // Keeps a reference to the tokens and a view of the keyword, so both must outlive this object,
    // as they do within one statement.
    Arguments(const std::vector<Token>& tokens, std::string_view keyword)
        : mTokens(tokens), mKeyword(keyword) {}

    bool atEnd() const { return mNext >= mTokens.size(); }

    const Token& word(const char* what) {
        if (atEnd())
            throw ParseError{std::string(mKeyword) + ": missing " + what};
        return mTokens[mNext++];
    }
    std::wstring name(const char* what) {
        const Token& t = word(what);
        if (!t.quoted)
            throw ParseError{std::string(mKeyword) + ": " + what + " must be a quoted name"};
        return win::fromUtf8(t.text);
    }
    // The number must fill the whole word: 12x stops at the x and is refused. A leading plus sign,
    // a minus sign for an unsigned type and a value too large for the type are refused as well.
    template <class Int>
    Int integer(const char* what) {
        const Token& t = bare(what);
        Int value{};
        const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
        if (ec != std::errc() || end != t.text.data() + t.text.size())
            throw ParseError{std::string(mKeyword) + ": " + what + " is not a valid integer: '" +
                             t.text + "'"};
        return value;
    }
    double real(const char* what) {
        const Token& t = bare(what);
        double value = 0.0;
        const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), value);
        // from_chars also accepts inf and nan, so finiteness needs its own test.
        if (ec != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(value))
            throw ParseError{std::string(mKeyword) + ": " + what + " is not a finite number: '" +
                             t.text + "'"};
        return value;
    }
    KoGePoint3d point(const char* what) {
        // Each declarator is finished before the next one starts, which takes the three words in
        // their written order. Calls placed as arguments in parentheses would have no fixed order.
        const double x = real(what), y = real(what), z = real(what);
        return {x, y, z};
    }
    KoGeVector3d direction(const char* what) {
        const double x = real(what), y = real(what), z = real(what);
        const KoGeVector3d v(x, y, z);
        if (v.length() <= kTolerance)
            throw ParseError{std::string(mKeyword) + ": " + what + " has no direction"};
        // The vector keeps its stated length: 0 0 5 comes back with length 5, so code that needs a
        // unit vector must normalise it.
        return v;
    }
    // False means that no word is left. A different word is a fault rather than a false, so this
    // fits only the last optional place of a statement.
    bool optionalWord(std::string_view text) {
        if (atEnd())
            return false;
        if (mTokens[mNext].quoted || mTokens[mNext].text != text)
            throw ParseError{std::string(mKeyword) + ": unexpected '" + mTokens[mNext].text + "'"};
        ++mNext;
        return true;
    }
    void finish() const {
        if (!atEnd())
            throw ParseError{std::string(mKeyword) + ": unexpected '" + mTokens[mNext].text + "'"};
    }

private:
    const Token& bare(const char* what) {
        const Token& t = word(what);
        if (t.quoted)
            throw ParseError{std::string(mKeyword) + ": " + what + " must not be quoted"};
        return t;
    }

    const std::vector<Token>& mTokens;
    std::string_view mKeyword;
    // Starts past the keyword, which is token 0.
    std::size_t mNext = 1;
};

// One representation list and the names it holds, for a check in constant time.
struct ListedNames {
    // Points into the parser's own model. The list keeps the order of the file, while the set
    // serves only to find repeats.
    KoRepresentationList* list;
    std::unordered_set<std::wstring> names;
};

// Call statement for each line that holds tokens, in file order, then finish once. The object
// holds pointers into its own model, so a copy of it would still write to the first one's lists.
class ModelParser {
public:
    explicit ModelParser(const std::filesystem::path& folder) : mFolder(folder) {}

    void statement(const std::vector<Token>& tokens, int line) {
        const Token& head = tokens.front();
        if (head.quoted)
            throw ParseError{"a statement starts with a keyword, not a name"};
        Arguments args(tokens, head.text);
        const std::string& key = head.text;
        // The order of these tests sets the grammar: the header comes first and once, then an open
        // body takes every statement until its end, and otherwise the statement belongs to the
        // file.
        if (!mHeaderSeen) {
            header(key, args);
        } else if (key == "komodel") {
            throw ParseError{"komodel: stated twice"};
        } else if (mBody) {
            bodyStatement(key, args);
        } else {
            fileStatement(key, args, line);
        }
        // Leftover words are refused before a body is closed, so an 'end' with extra words fails
        // on its own line and no solid is built for it.
        args.finish();
        if (key == "end")
            closeBody();
    }

    KoModelFile finish() {
        if (!mHeaderSeen)
            throw ParseError{"the file has no 'komodel 1' header"};
        if (mBody)
            throw ParseError{"body " + std::to_string(mBody->id) + " has no 'end'"};
        if (!mKindSeen)
            throw ParseError{"the file states no kind"};
        // Moves the model out, which leaves the parser with nothing to continue from.
        return std::move(mModel);
    }

private:
    void header(const std::string& key, Arguments& args) {
        if (key != "komodel")
            throw ParseError{"the first statement must be 'komodel 1'"};
        if (args.integer<std::uint32_t>("version") != 1)
            throw ParseError{"komodel: unsupported version"};
        mHeaderSeen = true;
    }

    void fileStatement(const std::string& key, Arguments& args, int line) {
        auto& reps = mModel.representations;
        if (key == "kind") {
            // The repeat is checked before the word is read, so a second kind is reported as such
            // even when its word is unknown.
            once(mKindSeen, key);
            const std::string& name = args.word("kind").text;
            const auto kind = koModelFileKindFromName(name);
            if (!kind)
                throw ParseError{"kind: unknown kind '" + name + "'"};
            mModel.kind = *kind;
        } else if (key == "flat-pattern") {
            // The flag in the model doubles as the mark that the statement was seen.
            once(mModel.hasFlatPattern, key);
        } else if (key == "thumbnail") {
            // A stored path is itself the sign of an earlier statement. That works because an
            // empty path is refused below.
            bool seen = !mModel.thumbnail.empty();
            once(seen, key);
            mModel.thumbnail = args.name("path");
            if (mModel.thumbnail.empty())
                throw ParseError{"thumbnail: empty path"};
        } else if (key == "design-view") {
            listEntry(mDesignViews, key, args);
        } else if (key == "positional-rep") {
            listEntry(mPositionalReps, key, args);
        } else if (key == "level-of-detail") {
            listEntry(mLevelsOfDetail, key, args);
        } else if (key == "presentation-view") {
            listEntry(mPresentationViews, key, args);
        } else if (key == "member") {
            listEntry(mMembers, key, args);
        } else if (key == "weld-instance") {
            // No set of names stands behind this list, so a repeated weld instance is kept; the
            // word active after it fails as a leftover.
            reps.weldInstances.push_back(nonEmptyName(key, args));
        } else if (key == "body") {
            const auto id = args.integer<std::uint64_t>("body id");
            useBodyId(key, id);
            // The pointer stays valid only while the vector of bodies does not grow. No statement
            // accepted inside a body adds one, and closeBody clears the pointer.
            mBody = &mModel.bodies.emplace_back();
            mBody->id = id;
            mBodyLine = line;
            // Vertex and edge ids count within one body, so two bodies may both have a vertex 1.
            mVertices.clear();
            mEdges.clear();
        } else if (key == "geometry") {
            geometry(args);
        } else if (key == "face-attribute") {
            faceAttribute(args);
        } else if (key == "body-version") {
            once(mBodyVersionSeen, key);
            mModel.bodyVersion = args.integer<std::uint32_t>("version");
            // Zero is how the model says that no version was stated, so the file may not state it.
            if (mModel.bodyVersion == 0)
                throw ParseError{"body-version: 0 names no version"};
        } else if (isBodyKeyword(key)) {
            throw ParseError{key + ": outside a body"};
        } else {
            throw ParseError{"unknown statement '" + key + "'"};
        }
    }

    void useBodyId(const std::string& key, std::uint64_t id) {
        // Inline bodies and bodies from geometry files share this one set, so an id is unique
        // across the whole model.
        if (!mBodyIds.insert(id).second)
            throw ParseError{key + ": body id " + std::to_string(id) + " is used twice"};
    }

    void geometry(Arguments& args) {
        const std::wstring name = args.name("file");
        if (name.empty())
            throw ParseError{"geometry: empty file name"};
        // Without a number the ids start at 1, so a second geometry statement, or an inline body
        // with such an id, needs a first id that keeps them apart.
        const std::uint64_t firstId =
            args.atEnd() ? 1 : args.integer<std::uint64_t>("first body id");
        if (mFolder.empty())
            throw ParseError{"geometry: a model read from text has no folder to find its file in"};
        // A relative name is looked up from the model's own folder, not from the process's working
        // folder.
        const std::filesystem::path file = mFolder / std::filesystem::path(win::toUtf8(name));
        if (!KoGeometryFile::isGeometryFile(file))
            throw ParseError{"geometry: '" + win::toUtf8(name) + "' is not a STEP or BREP file"};
        std::vector<KoModelBody> bodies;
        const KoModelFileResult read = KoGeometryFile::read(file, firstId, bodies);
        if (!read.ok())
            throw ParseError{"geometry: " + read.message, read.status};
        // Compared by subtraction because firstId plus the count could wrap. With a first id one
        // below the largest, two bodies give 1 > 1 and fit, while three give 2 > 1 and are
        // refused.
        if (bodies.size() - 1 > std::numeric_limits<std::uint64_t>::max() - firstId)
            throw ParseError{"geometry: the body ids run past the largest id"};
        for (KoModelBody& body : bodies) {
            useBodyId("geometry", body.id);
            // The position is recorded before the body is added, so the current size is the place
            // it will take. Positions stay right when the vector grows; pointers would not.
            mGeometryBodies.emplace(body.id, mModel.bodies.size());
            mModel.bodies.push_back(std::move(body));
        }
    }

    // An attribute of a face of a body that a geometry statement read (an
    // inline body states its attributes in the body).
    void faceAttribute(Arguments& args) {
        const auto id = args.integer<std::uint64_t>("body id");
        const auto found = mGeometryBodies.find(id);
        if (found == mGeometryBodies.end())
            throw ParseError{"face-attribute: no body " + std::to_string(id) +
                             " read by a geometry statement before it"};
        KoModelBody& body = mModel.bodies[found->second];
        const auto number = args.integer<std::uint32_t>("face number");
        // Numbers count from 1 and positions from 0, so number 1 is faces[0]. Zero must be
        // refused, as number - 1 would wrap.
        if (number == 0 || number > body.faces.size())
            throw ParseError{"face-attribute: body " + std::to_string(id) + " has no face " +
                             std::to_string(number)};
        KoFaceAttribute attribute{nonEmptyName("face-attribute", args), {}};
        // The remaining words are all values, and there may be none: an attribute can consist of
        // its name alone.
        while (!args.atEnd())
            attribute.values.push_back(args.integer<std::int32_t>("value"));
        body.faces[number - 1].attributes.push_back(std::move(attribute));
    }

    void bodyStatement(const std::string& key, Arguments& args) {
        if (key == "vertex") {
            const auto id = args.integer<std::uint32_t>("vertex id");
            // As with bodies, the map takes the position that the vertex is about to get. A fault
            // in the coordinates after this ends the whole read, so the entry is not used without
            // its vertex.
            if (!mVertices.emplace(id, mBody->vertices.size()).second)
                throw ParseError{"vertex: id " + std::to_string(id) + " is used twice"};
            mBody->vertices.push_back({id, args.point("coordinates")});
        } else if (key == "line" || key == "arc") {
            edge(key, args);
        } else if (key == "face") {
            // The face starts without loops or attributes; the statements after it fill it in
            // through lastFace, until another face begins.
            mBody->faces.push_back({args.direction("normal"), {}, {}});
        } else if (key == "loop") {
            loop(args);
        } else if (key == "attribute") {
            KoModelFace& face = lastFace(key);
            KoFaceAttribute attribute{nonEmptyName(key, args), {}};
            while (!args.atEnd())
                attribute.values.push_back(args.integer<std::int32_t>("value"));
            face.attributes.push_back(std::move(attribute));
        } else if (key == "end") {
            // The body closes once the statement is whole.
        } else if (key == "body") {
            // Bodies do not nest, so a new body here is reported as a missing 'end' of the open
            // one.
            throw ParseError{"body: body " + std::to_string(mBody->id) + " has no 'end'"};
        } else {
            throw ParseError{"unknown statement '" + key + "' in a body"};
        }
    }

    // Builds the body's solid; a fault is the body's, so it is told on the body's line.
    void closeBody() {
        std::string message;
        const KoKernel::Status status = KoSolidBuilder::build(*mBody, message);
        if (status != KoKernel::Status::kOk)
            throw ParseError{"body " + std::to_string(mBody->id) + ": " + message, status,
                             mBodyLine};
        // Sends the following statements back to fileStatement and tells finish that no body is
        // left open.
        mBody = nullptr;
    }

    void edge(const std::string& key, Arguments& args) {
        KoModelEdge edge;
        edge.id = args.integer<std::int32_t>("edge id");
        if (mEdges.contains(edge.id))
            throw ParseError{key + ": edge id " + std::to_string(edge.id) + " is used twice"};
        edge.startVertex = args.integer<std::uint32_t>("start vertex");
        edge.endVertex = args.integer<std::uint32_t>("end vertex");
        // Both vertices must be stated before the edge. The lookup also guarantees that the edge's
        // ids name vertices of this body.
        const KoGePoint3d start = vertexPoint(key, edge.startVertex);
        const KoGePoint3d end = vertexPoint(key, edge.endVertex);
        if (key == "line") {
            edge.shape = KoModelEdgeShape::kLine;
            if (start.distanceTo(end) <= kTolerance)
                throw ParseError{"line: start and end are the same point"};
        } else {
            edge.shape = KoModelEdgeShape::kArc;
            edge.arcCenter = args.point("centre");
            edge.arcNormal = args.direction("normal");
            checkArc(edge, start, end);
        }
        // The edge is entered only after its checks, with the position it takes on the next line.
        mEdges.emplace(edge.id, mBody->edges.size());
        mBody->edges.push_back(edge);
    }

    KoGePoint3d vertexPoint(const std::string& key, std::uint32_t id) const {
        const auto found = mVertices.find(id);
        if (found == mVertices.end())
            throw ParseError{key + ": unknown vertex " + std::to_string(id)};
        return mBody->vertices[found->second].point;
    }

    // Makes sure that one circle in the plane of the normal runs through both vertices, which
    // edgeCurve relies on when it takes the radius from the start alone. The permitted error is
    // 1e-6 up to radius 1 and grows with the radius beyond that: at radius 100 it is 1e-4.
    static void checkArc(const KoModelEdge& edge, const KoGePoint3d& start,
                         const KoGePoint3d& end) {
        const KoGeVector3d normal = edge.arcNormal.normal();
        const KoGeVector3d toStart = start - edge.arcCenter;
        const KoGeVector3d toEnd = end - edge.arcCenter;
        const double radius = toStart.length();
        if (radius <= kTolerance)
            throw ParseError{"arc: zero radius"};
        if (std::fabs(toEnd.length() - radius) > kTolerance * std::max(1.0, radius))
            throw ParseError{"arc: start and end are not at the same distance from the centre"};
        if (std::fabs(toStart.dotProduct(normal)) > kTolerance * std::max(1.0, radius) ||
            std::fabs(toEnd.dotProduct(normal)) > kTolerance * std::max(1.0, radius))
            throw ParseError{"arc: the vertices are not in the plane of the normal"};
    }

    void loop(Arguments& args) {
        KoModelFace& face = lastFace("loop");
        std::vector<std::int32_t> loop;
        std::unordered_set<std::int32_t> named;
        std::unordered_map<std::uint32_t, int> endsAtVertex;
        while (!args.atEnd()) {
            const auto id = args.integer<std::int32_t>("edge id");
            const auto found = mEdges.find(id);
            if (found == mEdges.end())
                throw ParseError{"loop: unknown edge " + std::to_string(id)};
            // The set lasts for one loop, so the loop of a neighbouring face can name the same
            // edge again.
            if (!named.insert(id).second)
                throw ParseError{"loop: edge " + std::to_string(id) + " is named twice"};
            loop.push_back(id);
            const KoModelEdge& edge = mBody->edges[found->second];
            ++endsAtVertex[edge.startVertex];
            ++endsAtVertex[edge.endVertex];
        }
        if (loop.empty())
            throw ParseError{"loop: no edges"};
        // The vertex in the message is the smallest one at fault, whatever the hashing.
        std::uint32_t open = 0;
        // Zero is a permitted vertex id, so 'open' alone could not show whether a fault was found.
        bool anyOpen = false;
        for (const auto& [vertex, ends] : endsAtVertex)
            if (ends != 2 && (!anyOpen || vertex < open)) {
                open = vertex;
                anyOpen = true;
            }
        if (anyOpen)
            throw ParseError{"loop: not closed at vertex " + std::to_string(open)};
        face.loops.push_back(std::move(loop));
    }

    KoModelFace& lastFace(const std::string& key) {
        if (mBody->faces.empty())
            throw ParseError{key + ": no face before it"};
        return mBody->faces.back();
    }

    static void listEntry(ListedNames& listed, const std::string& key, Arguments& args) {
        std::wstring name = nonEmptyName(key, args);
        if (!listed.names.insert(name).second)
            throw ParseError{key + ": name is listed twice"};
        if (args.optionalWord("active")) {
            // Names are not empty here, so a non-empty active name means that an earlier entry was
            // marked.
            if (!listed.list->active.empty())
                throw ParseError{key + ": a second active name"};
            listed.list->active = name;
        }
        // The name is moved last because the set and the active name both need their own copy of
        // it first.
        listed.list->names.push_back(std::move(name));
    }

    static std::wstring nonEmptyName(const std::string& key, Arguments& args) {
        std::wstring name = args.name("name");
        if (name.empty())
            throw ParseError{key + ": empty name"};
        return name;
    }

    static void once(bool& seen, const std::string& key) {
        if (seen)
            throw ParseError{key + ": stated twice"};
        seen = true;
    }

    static bool isBodyKeyword(const std::string& key) {
        return key == "vertex" || key == "line" || key == "arc" || key == "face" || key == "loop" ||
               key == "attribute" || key == "end";
    }

    // Empty when the text came without a folder, in which case geometry statements are refused.
    std::filesystem::path mFolder;
    KoModelFile mModel;
    ListedNames mDesignViews{&mModel.representations.designViews, {}};
    ListedNames mPositionalReps{&mModel.representations.positionalReps, {}};
    ListedNames mLevelsOfDetail{&mModel.representations.levelsOfDetail, {}};
    ListedNames mPresentationViews{&mModel.representations.presentationViews, {}};
    ListedNames mMembers{&mModel.representations.members, {}};
    // Ids of the inline bodies and of those read by geometry statements together.
    std::unordered_set<std::uint64_t> mBodyIds;
    // Where the bodies that geometry statements read sit, by id.
    std::unordered_map<std::uint64_t, std::size_t> mGeometryBodies;
    bool mBodyVersionSeen = false;
    // The open body, its line, and where its vertices and edges sit by id.
    KoModelBody* mBody = nullptr;
    int mBodyLine = 0;
    std::unordered_map<std::uint32_t, std::size_t> mVertices;
    std::unordered_map<std::int32_t, std::size_t> mEdges;
    bool mHeaderSeen = false;
    bool mKindSeen = false;
};

// The representations of a geometry file read on its own: one of each kind.
KoModelRepresentations defaultRepresentations() {
    // Members, presentation views and weld instances stay empty.
    KoModelRepresentations r;
    r.designViews = {{L"Master"}, L"Master"};
    r.positionalReps = {{L"Master"}, L"Master"};
    r.levelsOfDetail = {{L"Master"}, L"Master"};
    return r;
}

} // namespace

KoModelFileResult KoModelFileReader::readText(std::string_view text, KoModelFile& model,
                                              const std::filesystem::path& folder) {
    if (text.size() > kMaxBytes)
        return {KoKernel::Status::kTooLarge, 0,
                "the model is larger than " + std::to_string(kMaxBytes) + " bytes"};
    ModelParser parser(folder);
    int lineNumber = 0;
    try {
        std::size_t begin = 0;
        // The last line needs no '\n', and one at the end of the text adds no extra line. For
        // "a\nb", begin goes 0, 2, 4 and the loop stops at size 3.
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string_view::npos)
                end = text.size();
            // Blank and comment lines count too, so that the reported numbers match what an editor
            // shows.
            ++lineNumber;
            const std::vector<Token> tokens = tokenize(text.substr(begin, end - begin));
            // 'quoted' is tested before the first character because a quoted name can be empty,
            // while a bare word has at least one character. A # marks a comment only at the start
            // of the line's first word.
            if (!tokens.empty() && !(!tokens.front().quoted && tokens.front().text[0] == '#'))
                parser.statement(tokens, lineNumber);
            begin = end + 1;
        }
        lineNumber = 0;
        model = parser.finish();
    } catch (const ParseError& error) {
        return {error.status, error.line != 0 ? error.line : lineNumber, error.message};
    } catch (const std::exception& error) {
        // Standard exceptions from the calls below also end as a result, with the line being read.
        return {KoKernel::Status::kMalformedModel, lineNumber, error.what()};
    }
    return {};
}

KoModelFileResult KoModelFileReader::readFile(const std::filesystem::path& path,
                                              KoModelFile& model) {
    if (KoGeometryFile::isGeometryFile(path)) {
        KoModelFile read;
        // Reads into a local model with body ids from 1, so a failure does not touch the caller's.
        const KoModelFileResult result = KoGeometryFile::read(path, 1, read.bodies);
        if (!result.ok())
            return result;
        // A file with one solid becomes a part, and one with three becomes an assembly.
        read.kind = read.bodies.size() > 1 ? KoModelFileKind::kAssembly : KoModelFileKind::kPart;
        read.representations = defaultRepresentations();
        model = std::move(read);
        return {};
    }
    std::error_code error;
    // This overload reports through the error code instead of throwing. The size is checked before
    // the buffer is allocated.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return {KoKernel::Status::kFileError, 0, "cannot open " + path.string()};
    if (size > kMaxBytes)
        return {KoKernel::Status::kTooLarge, 0,
                path.filename().string() + " is larger than " + std::to_string(kMaxBytes) +
                    " bytes"};
    // Binary mode keeps the bytes as stored, so that their number agrees with file_size; text mode
    // on Windows would shorten line ends and the read below would fall short.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {KoKernel::Status::kFileError, 0, "cannot open " + path.string()};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return {KoKernel::Status::kFileError, 0, "cannot read " + path.string()};
    // Made absolute first because the parent of a bare file name is empty, and the parser takes an
    // empty folder to mean that there is none.
    return readText(text, model, std::filesystem::absolute(path).parent_path());
}
