#pragma once
// The kernel's own body file: one body's solid as BREP text, the form a body
// is dumped in and the form a host entity files its body in. A body read
// from its file has its vertices, edges and faces numbered 1, 2, ... in the
// solid's own order, as a geometry file's bodies are; a body made any other
// way is first brought to that form (renumbered), so that a face has the
// same position in the host's body, in its file and in what a reader of the
// file gets. Face attributes are not part of the BREP text: they follow
// their faces through renumbering, and a model file lists them beside the
// file that it names (KoModelFileReader.h).

#include "geomentobj/KoModelBody.h"
#include "geomentobj/KoModelFileResult.h"

#include <cstdint>
#include <string>
#include <string_view>

class KoBodyFile {
public:
    // kUnsupported for a body without solid; kComputationFailed when the
    // solid cannot be written.
    static KoModelFileResult toText(const KoModelBody& body, std::string& text);
    // The one solid of the text as a body with the id: kTooLarge beyond the
    // geometry files' limit, kMalformedModel for text that does not read or
    // that holds no solid or several, kOpenBody for a solid that does not
    // close. The body is left alone on failure.
    static KoModelFileResult fromText(std::string_view text, std::uint64_t id, KoModelBody& body);
    // The body as its body file reads it back: with its id and its faces'
    // attributes (each on the face it was on), from no geometry file. The
    // output is left alone on failure.
    static KoModelFileResult renumbered(const KoModelBody& body, KoModelBody& out);
};
