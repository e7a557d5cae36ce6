#pragma once
// What the library's per-view work is told during one pass of a view
// compute: which pass it is (false the first, true the second) and whether
// the view's projected bodies are to be rebuilt.

struct KoDbViewRepComputeContext {
    bool secondPass = false;
    bool rebuildProjectedBodies = false;
};
