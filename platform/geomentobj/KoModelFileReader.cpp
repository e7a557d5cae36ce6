#include "geomentobj/KoModelFileReader.h"

#include "win/Utf16.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;

struct ParseError {
    std::string message;
};

struct Token {
    std::string text;
    bool quoted = false;
};

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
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
                    if (++i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw ParseError{"bad escape in a name"};
                }
                token.text += line[i];
            }
            ++i;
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
    Arguments(const std::vector<Token>& tokens, std::string_view keyword)
        : mTokens(tokens), mKeyword(keyword) {}

    bool atEnd() const { return mNext >= mTokens.size(); }
    std::size_t left() const { return mTokens.size() - mNext; }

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
        if (ec != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(value))
            throw ParseError{std::string(mKeyword) + ": " + what + " is not a finite number: '" +
                             t.text + "'"};
        return value;
    }
    KoGePoint3d point(const char* what) {
        const double x = real(what), y = real(what), z = real(what);
        return {x, y, z};
    }
    KoGeVector3d direction(const char* what) {
        const double x = real(what), y = real(what), z = real(what);
        const KoGeVector3d v(x, y, z);
        if (v.length() <= kTolerance)
            throw ParseError{std::string(mKeyword) + ": " + what + " has no direction"};
        return v;
    }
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
    std::size_t mNext = 1;
};

class ModelParser {
public:
    void statement(const std::vector<Token>& tokens) {
        const Token& head = tokens.front();
        if (head.quoted)
            throw ParseError{"a statement starts with a keyword, not a name"};
        Arguments args(tokens, head.text);
        const std::string& key = head.text;
        if (!mHeaderSeen) {
            header(key, args);
        } else if (key == "komodel") {
            throw ParseError{"komodel: stated twice"};
        } else if (mBody) {
            bodyStatement(key, args);
        } else {
            fileStatement(key, args);
        }
        args.finish();
    }

    KoModelFile finish() {
        if (!mHeaderSeen)
            throw ParseError{"the file has no 'komodel 1' header"};
        if (mBody)
            throw ParseError{"body " + std::to_string(mBody->id) + " has no 'end'"};
        if (!mKindSeen)
            throw ParseError{"the file states no kind"};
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

    void fileStatement(const std::string& key, Arguments& args) {
        auto& reps = mModel.representations;
        if (key == "kind") {
            once(mKindSeen, key);
            const std::string& name = args.word("kind").text;
            const auto kind = koModelFileKindFromName(name);
            if (!kind)
                throw ParseError{"kind: unknown kind '" + name + "'"};
            mModel.kind = *kind;
        } else if (key == "flat-pattern") {
            once(mModel.hasFlatPattern, key);
        } else if (key == "thumbnail") {
            bool seen = !mModel.thumbnail.empty();
            once(seen, key);
            mModel.thumbnail = args.name("path");
            if (mModel.thumbnail.empty())
                throw ParseError{"thumbnail: empty path"};
        } else if (key == "design-view") {
            listEntry(reps.designViews, key, args);
        } else if (key == "positional-rep") {
            listEntry(reps.positionalReps, key, args);
        } else if (key == "level-of-detail") {
            listEntry(reps.levelsOfDetail, key, args);
        } else if (key == "presentation-view") {
            listEntry(reps.presentationViews, key, args);
        } else if (key == "member") {
            listEntry(reps.members, key, args);
        } else if (key == "weld-instance") {
            reps.weldInstances.push_back(nonEmptyName(key, args));
        } else if (key == "body") {
            const auto id = args.integer<std::uint64_t>("body id");
            if (mModel.findBody(id))
                throw ParseError{"body: id " + std::to_string(id) + " is used twice"};
            mBody = &mModel.bodies.emplace_back();
            mBody->id = id;
        } else if (isBodyKeyword(key)) {
            throw ParseError{key + ": outside a body"};
        } else {
            throw ParseError{"unknown statement '" + key + "'"};
        }
    }

    void bodyStatement(const std::string& key, Arguments& args) {
        if (key == "vertex") {
            const auto id = args.integer<std::uint32_t>("vertex id");
            if (mBody->findVertex(id))
                throw ParseError{"vertex: id " + std::to_string(id) + " is used twice"};
            mBody->vertices.push_back({id, args.point("coordinates")});
        } else if (key == "line" || key == "arc") {
            edge(key, args);
        } else if (key == "face") {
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
            mBody = nullptr;
        } else if (key == "body") {
            throw ParseError{"body: body " + std::to_string(mBody->id) + " has no 'end'"};
        } else {
            throw ParseError{"unknown statement '" + key + "' in a body"};
        }
    }

    void edge(const std::string& key, Arguments& args) {
        KoModelEdge edge;
        edge.id = args.integer<std::int32_t>("edge id");
        if (mBody->findEdge(edge.id))
            throw ParseError{key + ": edge id " + std::to_string(edge.id) + " is used twice"};
        edge.startVertex = args.integer<std::uint32_t>("start vertex");
        edge.endVertex = args.integer<std::uint32_t>("end vertex");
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
        mBody->edges.push_back(edge);
    }

    KoGePoint3d vertexPoint(const std::string& key, std::uint32_t id) const {
        const KoModelVertex* vertex = mBody->findVertex(id);
        if (!vertex)
            throw ParseError{key + ": unknown vertex " + std::to_string(id)};
        return vertex->point;
    }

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
        std::map<std::uint32_t, int> endsAtVertex;
        while (!args.atEnd()) {
            const auto id = args.integer<std::int32_t>("edge id");
            const KoModelEdge* edge = mBody->findEdge(id);
            if (!edge)
                throw ParseError{"loop: unknown edge " + std::to_string(id)};
            if (std::find(loop.begin(), loop.end(), id) != loop.end())
                throw ParseError{"loop: edge " + std::to_string(id) + " is named twice"};
            loop.push_back(id);
            ++endsAtVertex[edge->startVertex];
            ++endsAtVertex[edge->endVertex];
        }
        if (loop.empty())
            throw ParseError{"loop: no edges"};
        for (const auto& [vertex, ends] : endsAtVertex)
            if (ends != 2)
                throw ParseError{"loop: not closed at vertex " + std::to_string(vertex)};
        face.loops.push_back(std::move(loop));
    }

    KoModelFace& lastFace(const std::string& key) {
        if (mBody->faces.empty())
            throw ParseError{key + ": no face before it"};
        return mBody->faces.back();
    }

    static void listEntry(KoRepresentationList& list, const std::string& key, Arguments& args) {
        std::wstring name = nonEmptyName(key, args);
        if (std::find(list.names.begin(), list.names.end(), name) != list.names.end())
            throw ParseError{key + ": name is listed twice"};
        if (args.optionalWord("active")) {
            if (!list.active.empty())
                throw ParseError{key + ": a second active name"};
            list.active = name;
        }
        list.names.push_back(std::move(name));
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

    KoModelFile mModel;
    KoModelBody* mBody = nullptr;
    bool mHeaderSeen = false;
    bool mKindSeen = false;
};

} // namespace

KoModelFileResult KoModelFileReader::readText(std::string_view text, KoModelFile& model) {
    ModelParser parser;
    int lineNumber = 0;
    try {
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string_view::npos)
                end = text.size();
            ++lineNumber;
            const std::vector<Token> tokens = tokenize(text.substr(begin, end - begin));
            if (!tokens.empty() && !(!tokens.front().quoted && tokens.front().text[0] == '#'))
                parser.statement(tokens);
            begin = end + 1;
        }
        lineNumber = 0;
        model = parser.finish();
    } catch (const ParseError& error) {
        return {KoKernel::Status::kMalformedModel, lineNumber, error.message};
    } catch (const std::exception& error) {
        return {KoKernel::Status::kMalformedModel, lineNumber, error.what()};
    }
    return {};
}

KoModelFileResult KoModelFileReader::readFile(const std::filesystem::path& path,
                                              KoModelFile& model) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {KoKernel::Status::kFileError, 0, "cannot open " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return {KoKernel::Status::kFileError, 0, "cannot read " + path.string()};
    return readText(text.view(), model);
}
