/*
 * Turns cut-body containers into one-line JSON texts and reads the exclusion text back into a set
 * of paths. The two writers build a jsoncpp tree out of the small value helpers and pass it to the
 * same FastWriter call, so their formats cannot drift apart. The reader works the other way and
 * touches the caller's set only once the whole text has been accepted.
 */
#include "ViewCompute/KoDvCutBodyTexts.h"

#include <json/json.h>

#include <exception>

// The texts are pinned to jsoncpp's FastWriter and Reader, which jsoncpp
// keeps but marks deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// Null for an empty path: an array without elements is never made.
Json::Value pathValue(const KoDvCutBodyTexts::OccurrencePath& path) {
    Json::Value value;
    for (const std::uint64_t element : path)
        value.append(Json::Value(Json::UInt64(element)));
    return value;
}

// Row by row: the translation of a matrix that keeps it in its last column ends up as the fourth
// entry of the first three rows.
Json::Value matrixValue(const KoGeMatrix3d& matrix) {
    Json::Value rows;
    for (int row = 0; row < 4; ++row) {
        Json::Value entries;
        for (int column = 0; column < 4; ++column)
            entries.append(matrix(row, column));
        rows.append(entries);
    }
    return rows;
}

std::string written(const Json::Value& root) {
    return Json::FastWriter().write(root);
}

} // namespace

std::string KoDvCutBodyTexts::cutBodyList(const CutBodyMap& bodies, const std::string& sourceId) {
    Json::Value root;
    // Taking a reference creates the member at once as null, so an empty map still writes both
    // names. The references stay good while later members are added, because jsoncpp keeps members
    // in a std::map.
    Json::Value& paths = root["paths"];
    Json::Value& states = root["states"];
    root["sourceId"] = sourceId;
    for (const auto& [path, cut] : bodies) {
        paths.append(pathValue(path));
        // Appended in step with the path, so equal indexes belong together: {[1,2]: true, [3]:
        // false} gives paths [[1,2],[3]] and states [true,false].
        states.append(cut);
    }
    return written(root);
}

std::string KoDvCutBodyTexts::bodyOverrides(const BodyOverrideMap& overrides,
                                            const std::string& folder, std::uint64_t viewKey,
                                            const std::string& sourceId) {
    Json::Value root;
    Json::Value& body = root["overrides"];
    Json::Value& cutPaths = body["cutBodyPaths"];
    Json::Value& transforms = body["cutBodyTransforms"];
    Json::Value& normalPaths = body["normalBodyPaths"];
    Json::Value& files = body["sabFilePaths"];
    body["sabDir"] = folder;
    body["viewId"] = Json::UInt64(viewKey);
    root["sourceId"] = sourceId;
    for (const auto& [path, byName] : overrides) {
        Json::Value names;
        Json::Value matrices;
        bool uncut = false;
        for (const auto& [name, transform] : byName) {
            // The uncut body has no file, so its name and transform are left out of both lists,
            // which keeps names and matrices the same length.
            if (name.empty()) {
                uncut = true;
                continue;
            }
            names.append(name);
            matrices.append(matrixValue(transform));
        }
        // Still null when the occurrence had no named file. An occurrence with both an empty name
        // and "a.sab" is listed under cutBodyPaths and normalBodyPaths alike.
        if (!names.isNull()) {
            cutPaths.append(pathValue(path));
            transforms.append(matrices);
            files.append(names);
        }
        if (uncut)
            normalPaths.append(pathValue(path));
    }
    return written(root);
}

bool KoDvCutBodyTexts::readExclusions(std::string_view text, PathSet& paths) {
    // jsoncpp throws where a value is read as what it is not and on deep
    // nesting; such a text is malformed.
    try {
        Json::Value root;
        if (!Json::Reader().parse(text.data(), text.data() + text.size(), root, false) ||
            !root.isObject())
            return false;
        PathSet read;
        // Looking up a member is valid only on an object, hence the root check before it. An
        // absent "EXCL" comes back as null and leaves the set empty.
        const Json::Value& excluded = root["EXCL"];
        if (excluded.isArray() || excluded.isObject()) {
            for (const Json::Value& element : excluded) {
                // Stays empty for a null element, which is how the writers above put down an empty
                // path.
                OccurrencePath path;
                if (element.isArray() || element.isObject()) {
                    for (const Json::Value& number : element) {
                        // Not a negative, fractional or too large number, nor
                        // a text, a truth value or a nested list.
                        if (!number.isUInt64())
                            return false;
                        path.push_back(number.asUInt64());
                    }
                }
                read.insert(std::move(path));
            }
        }
        // Moved in last, so an early return or an exception above leaves the caller's set as it
        // was.
        paths = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

#pragma GCC diagnostic pop
