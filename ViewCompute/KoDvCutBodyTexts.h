#pragma once
// The three texts that carry a cloud-model view's cut bodies: the cut-body
// list of a view (which bodies its section cuts, which it leaves out), the
// body-override text (the body files written for the view's occurrences and
// their transforms) and the exclusion text the ribbon hands back (the bodies
// the user left out of the cut, as member "EXCL").
//
// The written texts are JSON as jsoncpp's FastWriter makes it: no white
// space, members in byte-wise order of their names, one line ended by a line
// feed, unsigned integers in decimal, reals with 17 significant digits, and
// an array that never received an element (no bodies, an empty path) as null.
// Texts are UTF-8.

#include "koge/KoGeMatrix3d.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KoDbViewRepInfo;

class KoDvCutBodyTexts {
public:
    using OccurrencePath = std::vector<std::uint64_t>;
    using PathSet = std::set<OccurrencePath>;
    // True: the body is cut; false: it is left out of the cut.
    using CutBodyMap = std::map<OccurrencePath, bool>;
    // Per occurrence, each body file's name with its transform; an empty
    // name stands for the uncut body.
    using BodyOverrideMap = std::map<OccurrencePath, std::map<std::string, KoGeMatrix3d>>;

    // {"paths":[[..],..],"sourceId":"..","states":[true,..]}: the paths in
    // order, their states in the same order.
    static std::string cutBodyList(const CutBodyMap& bodies, const std::string& sourceId);

    // {"overrides":{"cutBodyPaths":..,"cutBodyTransforms":..,"normalBodyPaths":..,
    // "sabDir":..,"sabFilePaths":..,"viewId":..},"sourceId":..}: the paths with
    // named body files, each one's transforms (4 rows of 4 reals) and names
    // in name order, and the paths with an uncut body.
    static std::string bodyOverrides(const BodyOverrideMap& overrides, const std::string& folder,
                                     std::uint64_t viewKey, const std::string& sourceId);

    // The paths of "EXCL" (an array or object of paths, each an array or
    // object of unsigned integers; equal paths count once). A text whose
    // root is an object without "EXCL", or whose "EXCL" is of another kind,
    // gives no paths. False, with the paths unchanged, for a text that does
    // not parse, a root that is not an object, or a path element that is not
    // an unsigned 64-bit integer.
    static bool readExclusions(std::string_view text, PathSet& paths);
    // The editor's reading: replaces the info's excluded cut bodies and, for a
    // view that exists already, marks them changed. False, with the info
    // unchanged, for a malformed text.
    static bool readExclusions(std::string_view text, KoDbViewRepInfo& info);
};
