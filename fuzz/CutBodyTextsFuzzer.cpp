// The cut-body texts: the exclusion reader over any bytes (it answers, and a
// failure leaves the paths as they were; nothing escapes it), and the two
// writers over paths, states, names and transforms made from the bytes: what
// they write is one line that reads back as what was written. An exclusion
// text written from paths reads back as those paths.

#include "ViewCompute/KoDvCutBodyTexts.h"

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using Texts = KoDvCutBodyTexts;

// Traps instead of using assert, so the check also holds in builds that define NDEBUG, and the
// fuzzer sees a crash.
void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Values taken from the front of the bytes; 0 once they run out.
class Bytes {
public:
    // Borrows the bytes without copying them, so they must outlive this object.
    Bytes(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    std::uint8_t byte() { return mAt < mSize ? mData[mAt++] : 0; }
    // A first byte below 200 is the number itself, which makes small and repeated numbers common.
    // From 200 up, that byte is dropped and the next eight form a full 64-bit value, high byte
    // first: 200, 0, 0, 0, 0, 0, 0, 1, 0 gives 256.
    std::uint64_t number() {
        const std::uint8_t kind = byte();
        if (kind < 200)
            return kind;
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 8 | byte();
        return value;
    }
    // Eight bytes, high byte first, are taken as the bit pattern of a double: 3F F0 and six zeros
    // give 1.0.
    double real() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Transforms are finite; jsoncpp writes the others as null.
        return std::isfinite(value) ? value : 0.0;
    }
    Texts::OccurrencePath path() {
        // Zero to four elements, so the empty path, which the writers treat differently, comes up
        // too.
        Texts::OccurrencePath made(byte() % 5);
        for (std::uint64_t& element : made)
            element = number();
        return made;
    }
    // Valid UTF-8 (control characters and NUL included), so it reads back
    // as written.
    std::string text() {
        std::string made;
        for (int n = byte() % 6; n > 0; --n) {
            const std::uint8_t c = byte();
            // Byte values spread over three ranges: below 0x80 they stand for themselves, 0x80 to
            // 0xEF become 0x400 to 0x709, and 0xF0 up become 0x1F6F0 to 0x1F6FF. No surrogate can
            // arise, and no point needs the three-byte form, so the branches below leave it out.
            const std::uint32_t point = c < 0x80 ? c : c < 0xF0 ? 0x80 + c * 7u : 0x1F600 + c;
            if (point < 0x80) {
                made += static_cast<char>(point);
            } else if (point < 0x800) {
                // Two-byte form: 0x400 becomes D0 80.
                made += static_cast<char>(0xC0 | point >> 6);
                made += static_cast<char>(0x80 | (point & 0x3F));
            } else {
                // Four-byte form: 0x1F6F0 becomes F0 9F 9B B0.
                made += static_cast<char>(0xF0 | point >> 18);
                made += static_cast<char>(0x80 | (point >> 12 & 0x3F));
                made += static_cast<char>(0x80 | (point >> 6 & 0x3F));
                made += static_cast<char>(0x80 | (point & 0x3F));
            }
        }
        return made;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

Json::Value readBack(const std::string& text) {
    // The sole newline must be the last character, so a newline inside a name has to arrive
    // escaped.
    require(!text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1);
    Json::Value root;
    require(Json::Reader().parse(text, root, false) && root.isObject());
    return root;
}

// An empty path is written as null.
bool samePath(const Json::Value& value, const Texts::OccurrencePath& path) {
    if (path.empty())
        return value.isNull();
    if (!value.isArray() || value.size() != path.size())
        return false;
    // The type is tested before asUInt64, which throws on a value it cannot convert.
    for (Json::ArrayIndex i = 0; i < value.size(); ++i)
        if (!value[i].isUInt64() || value[i].asUInt64() != path[i])
            return false;
    return true;
}

// An array that never received an element is null.
bool sameCount(const Json::Value& value, std::size_t count) {
    return count == 0 ? value.isNull() : value.isArray() && value.size() == count;
}

void checkCutBodyList(Bytes& in) {
    Texts::CutBodyMap bodies;
    // A path drawn twice overwrites its flag, so later checks count bodies.size() and not the
    // number of draws. The right side of the assignment is evaluated first, so the flag's byte
    // comes before the path's.
    for (int n = in.byte() % 6; n > 0; --n)
        bodies[in.path()] = in.byte() & 1;
    const std::string sourceId = in.text();
    const Json::Value root = readBack(Texts::cutBodyList(bodies, sourceId));
    require(root.size() == 3 && root["sourceId"].asString() == sourceId);
    require(sameCount(root["paths"], bodies.size()) && sameCount(root["states"], bodies.size()));
    // Both arrays must follow the map's own order, with one index pairing a path with its state.
    Json::ArrayIndex i = 0;
    for (const auto& [path, cut] : bodies) {
        require(samePath(root["paths"][i], path));
        require(root["states"][i].isBool() && root["states"][i].asBool() == cut);
        ++i;
    }
}

void checkBodyOverrides(Bytes& in) {
    Texts::BodyOverrideMap overrides;
    for (int n = in.byte() % 5; n > 0; --n) {
        // A path drawn with no files still leaves an entry with an empty map, and a path drawn
        // again adds to the files it has.
        auto& files = overrides[in.path()];
        for (int m = in.byte() % 4; m > 0; --m) {
            // The name may be empty, which the checks below treat as the mark of an uncut body.
            KoGeMatrix3d& transform = files[in.text()];
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    transform(row, column) = in.real();
        }
    }
    const std::string folder = in.text();
    const std::string sourceId = in.text();
    const std::uint64_t key = in.number();
    const Json::Value root = readBack(Texts::bodyOverrides(overrides, folder, key, sourceId));
    const Json::Value& body = root["overrides"];
    require(root.size() == 2 && root["sourceId"].asString() == sourceId && body.size() == 6);
    require(body["sabDir"].asString() == folder && body["viewId"].asUInt64() == key);

    std::size_t named = 0;
    std::size_t uncut = 0;
    for (const auto& [path, files] : overrides) {
        // The empty name puts the path into normalBodyPaths. The transform stored under it is not
        // looked for in the text.
        const bool hasUncut = files.contains("");
        uncut += hasUncut;
        if (hasUncut)
            require(samePath(body["normalBodyPaths"][Json::ArrayIndex(uncut - 1)], path));
        // Without a named file the path has no place in the three cut-body arrays. With files ""
        // and "a" it appears both there and in normalBodyPaths; with "" alone, just in the latter.
        if (files.size() == (hasUncut ? 1u : 0u))
            continue;
        const Json::ArrayIndex at = Json::ArrayIndex(named++);
        require(samePath(body["cutBodyPaths"][at], path));
        const Json::Value& names = body["sabFilePaths"][at];
        const Json::Value& transforms = body["cutBodyTransforms"][at];
        // Counts named files alone, because the skipped empty name takes no slot in the written
        // arrays.
        Json::ArrayIndex j = 0;
        for (const auto& [name, transform] : files) {
            if (name.empty())
                continue;
            require(names[j].asString() == name);
            // Compared exactly, so the text must carry enough digits to restore the same double.
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    require(transforms[j][row][column].asDouble() == transform(row, column));
            ++j;
        }
        require(names.size() == j && transforms.size() == j);
    }
    // The loop looks at the expected slots; these counts rule out surplus ones.
    require(sameCount(body["cutBodyPaths"], named) && sameCount(body["sabFilePaths"], named) &&
            sameCount(body["cutBodyTransforms"], named) &&
            sameCount(body["normalBodyPaths"], uncut));
}

void checkExclusionsReadBack(Bytes& in) {
    Texts::PathSet paths;
    for (int n = in.byte() % 6; n > 0; --n)
        paths.insert(in.path());
    Json::Value root(Json::objectValue);
    // Typed as an array from the start, so an empty set is written as [] and not as null. The same
    // holds for an empty path below.
    Json::Value& excluded = root["EXCL"] = Json::Value(Json::arrayValue);
    for (const Texts::OccurrencePath& path : paths) {
        Json::Value& element = excluded.append(Json::Value(Json::arrayValue));
        for (const std::uint64_t number : path)
            element.append(Json::UInt64(number));
    }
    // Starts with a path of its own, so a reader that added to the set instead of replacing it
    // would fail the comparison, unless the bytes made that path too.
    Texts::PathSet read{{1}};
    require(Texts::readExclusions(Json::FastWriter().write(root), read) && read == paths);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Not empty, so a failed read that cleared the set would be noticed.
    const Texts::PathSet before{{7, 7}};
    Texts::PathSet paths = before;
    if (!Texts::readExclusions(text, paths))
        require(paths == before);

    // The three checks share one reader: each starts where the one before stopped, so their order
    // decides which bytes they see.
    Bytes in(data, size);
    checkCutBodyList(in);
    checkBodyOverrides(in);
    checkExclusionsReadBack(in);
    return 0;
}

#pragma GCC diagnostic pop
